#pragma once

#include <QGraphicsObject>

class CPropertyChart;
class QChart;
class QScatterSeries;
struct CChartAxis;

// The axes of a property chart, drawn as the SVG writer draws them from
// the engine's ticks: grid lines and labels at the major ticks, short marks
// at the minor ones, and the axes' titles with their units. Qt's own axes
// only map values to places (they are hidden); this layer asks the chart
// for margins wide enough for its labels.
class CChartAxisLayer final : public QGraphicsObject
{
public:
    // Placed over the chart; the series maps values to places.
    CChartAxisLayer(QChart& chart, QScatterSeries& mapping, const CPropertyChart& data);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The labels' text of each axis as drawn now (for tests).
    QStringList Labels(bool bHorizontal) const;

    // The least room between two labels' places along an axis, in pixels.
    static constexpr double X_LABEL_SPACING = 52.0;
    static constexpr double Y_LABEL_SPACING = 26.0;

private:
    void FitMargins();

    QChart& m_chart;
    QScatterSeries& m_mapping;
    const CPropertyChart& m_data;
};
