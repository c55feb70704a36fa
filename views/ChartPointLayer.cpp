/*
 * Draws the points of a chart as stamped marker images and finds the one under the mouse by
 * distance, all in one graphics item. PlacePoints turns the values into chart positions in a
 * parallel vector, which painting and PointAt both read. The mouse handlers go through PointAt and
 * report through two callbacks, which may be unset.
 */
#include "views/ChartPointLayer.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>

CChartPointLayer::CChartPointLayer(QChart& chart, QScatterSeries& mapping, std::vector<QImage> markers)
    : QGraphicsObject(&chart), m_chart(chart), m_mapping(mapping), m_markers(std::move(markers))
{
    setAcceptHoverEvents(true);
    setZValue(10);  // above the chart's series and grid
    // Places depend on the plot area, so they are remade when it changes. The layer as context
    // object ends the connection with its own life.
    connect(&chart, &QChart::plotAreaChanged, this, [this] { PlacePoints(); });
}

void CChartPointLayer::SetPoints(std::vector<CPoint> points)
{
    m_points = std::move(points);
    // This pointed into the replaced vector, so it is cleared without a leave report.
    m_pHovered = nullptr;
    PlacePoints();
}

void CChartPointLayer::PlacePoints()
{
    prepareGeometryChange();
    // Kept index for index with m_points, as painting and hit tests rely on it.
    m_places.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_places[i] = m_chart.mapToPosition(m_points[i].value, &m_mapping);
    update();
}

QRectF CChartPointLayer::boundingRect() const
{
    return m_chart.plotArea();
}

void CChartPointLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(m_chart.plotArea());
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        // Colour numbers past the last marker wrap around: with 8 markers, number 10 takes marker
        // 2.
        const QImage& marker = m_markers[static_cast<std::size_t>(m_points[i].nColour) % m_markers.size()];
        // A place is the marker's centre, so its corner lies half its size up and left.
        painter->drawImage(m_places[i] - QPointF(marker.width() / 2.0, marker.height() / 2.0), marker);
    }
    painter->restore();
}

const CChartPointLayer::CPoint* CChartPointLayer::PointAt(const QPointF& chartPosition) const
{
    if (m_markers.empty() || !m_chart.plotArea().contains(chartPosition))
        return nullptr;
    // Half the first marker's width and one more: a marker 10 wide is hit within 6, compared as
    // squares to spare the root.
    const double dReach = m_markers.front().width() / 2.0 + 1.0;
    const CPoint* pNearest = nullptr;
    double dNearest = dReach * dReach;
    // The last drawn lies on top.
    for (std::size_t i = m_points.size(); i-- > 0;)
    {
        const QPointF delta = m_places[i] - chartPosition;
        const double dDistance = delta.x() * delta.x() + delta.y() * delta.y();
        // Strictly nearer, so of points at the same place the one met first, the topmost, is kept.
        if (dDistance < dNearest)
        {
            dNearest = dDistance;
            pNearest = &m_points[i];
        }
    }
    return pNearest;
}

void CChartPointLayer::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // The event's position is in the item's coordinates, while the places are in those of its
    // parent, the chart.
    const CPoint* pPoint = PointAt(mapToParent(event->pos()));
    if (pPoint == m_pHovered)
        return;
    // The old point is reported left before the new one is reported entered.
    if (m_pHovered != nullptr && m_onHovered)
        m_onHovered(*m_pHovered, false);
    m_pHovered = pPoint;
    if (m_pHovered != nullptr && m_onHovered)
        m_onHovered(*m_pHovered, true);
}

void CChartPointLayer::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    if (m_pHovered != nullptr && m_onHovered)
        m_onHovered(*m_pHovered, false);
    m_pHovered = nullptr;
}

void CChartPointLayer::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken only on a point, so that the chart keeps its own clicks elsewhere.
    if (PointAt(mapToParent(event->pos())) == nullptr)
        event->ignore();
}

void CChartPointLayer::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The point under the release counts, which need not be the one pressed.
    if (const CPoint* pPoint = PointAt(mapToParent(event->pos())); pPoint != nullptr && m_onClicked)
        m_onClicked(*pPoint, false);
}

void CChartPointLayer::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (const CPoint* pPoint = PointAt(mapToParent(event->pos())); pPoint != nullptr && m_onClicked)
        m_onClicked(*pPoint, true);
}
