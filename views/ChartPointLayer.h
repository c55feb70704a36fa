#pragma once

#include <QGraphicsObject>
#include <QImage>

#include <functional>
#include <vector>

class CMaterial;
class QChart;
class QScatterSeries;

// The points of a large chart drawn by one item: a marker stamped at each
// point's place, as Qt Charts' light markers are, without the item a
// scatter series keeps for every point. It finds the point under the
// mouse itself and reports hovering, clicks and double-clicks.
class CChartPointLayer final : public QGraphicsObject
{
public:
    struct CPoint
    {
        QPointF value;  // in the axes' units
        int nColour;
        const CMaterial* pMaterial;
    };

    // Placed over the chart's plot area; the series maps values to places.
    CChartPointLayer(QChart& chart, QScatterSeries& mapping, std::vector<QImage> markers);

    void SetPoints(std::vector<CPoint> points);
    const std::vector<CPoint>& Points() const { return m_points; }
    // The point under a place of the chart, or nullptr.
    const CPoint* PointAt(const QPointF& chartPosition) const;

    std::function<void(const CPoint&, bool bEntered)> m_onHovered;
    std::function<void(const CPoint&, bool bDouble)> m_onClicked;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void PlacePoints();

    QChart& m_chart;
    QScatterSeries& m_mapping;
    std::vector<QImage> m_markers;
    std::vector<CPoint> m_points;
    std::vector<QPointF> m_places;  // chart positions, remade when the plot area changes
    const CPoint* m_pHovered = nullptr;
};
