#pragma once

#include <QGraphicsObject>
#include <QImage>

#include <functional>
#include <vector>

class CGuideLine;
class CPropertyChart;
class QChart;
class QScatterSeries;

// A material index's guide line over a property chart: the line across the
// plot, its value beside it, and a ring round each material on or above it.
// The line can be dragged parallel to itself; it reports each place it is
// dragged through (in the axes' units) and the end of the drag. Only the
// line itself takes the mouse, so that the points under the rest of the
// layer keep their hovering and clicks.
class CChartGuideLayer final : public QGraphicsObject
{
public:
    CChartGuideLayer(QChart& chart, QScatterSeries& mapping, const CPropertyChart& data, const CGuideLine& guide);

    // The line or its candidates changed: placed and drawn again.
    void Refresh();
    // Where the line is drawn, in the chart's coordinates; empty without one.
    QLineF PlacedLine() const { return m_line; }

    std::function<void(const QPointF& value)> m_onDragged;
    std::function<void()> m_onDropped;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QChart& m_chart;
    QScatterSeries& m_mapping;
    const CPropertyChart& m_data;
    const CGuideLine& m_guide;
    QLineF m_line;
    std::vector<QPointF> m_rings;
    QImage m_ring;
    bool m_bDragging = false;
};
