/*
 * Draws a guide line with its label and candidate rings, and turns mouse drags into callbacks.
 * Refresh converts the guide's ends and candidates to chart positions, and painting and hit
 * testing work from those stored places alone. A drag doesn't move the line here: m_onDragged
 * receives the value under the mouse, and the line is seen to move only when Refresh runs after
 * the guide has changed. Refresh also runs by itself when the plot area changes.
 */
#include "views/ChartGuideLayer.h"

#include "selection/GuideLine.h"
#include "selection/PropertyChart.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>

namespace
{
constexpr int RING_SIZE = 12;
constexpr double GRIP_WIDTH = 10.0; // how near the line a press takes it
const QColor LINE_COLOUR(0x11, 0x11, 0x11);

// Draws the ring once so that paint can stamp it for each candidate. The inset of one pixel keeps
// the 1.5 wide stroke inside the image.
QImage RingImage()
{
    QImage image(RING_SIZE, RING_SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(LINE_COLOUR, 1.5));
    painter.drawEllipse(QRectF(1, 1, RING_SIZE - 2, RING_SIZE - 2));
    return image;
}
} // namespace

CChartGuideLayer::CChartGuideLayer(QChart& chart, QScatterSeries& mapping, const CPropertyChart& data,
                                   const CGuideLine& guide)
    : QGraphicsObject(&chart), m_chart(chart), m_mapping(mapping), m_data(data), m_guide(guide), m_ring(RingImage())
{
    setZValue(11); // above the points
    setAcceptHoverEvents(true);
    connect(&chart, &QChart::plotAreaChanged, this, [this] { Refresh(); });
    Refresh();
}

void CChartGuideLayer::Refresh()
{
    prepareGeometryChange();
    // Cleared first, so a guide without ends leaves a null line, which the other methods take to
    // mean that there is nothing to draw or grab.
    m_line = QLineF();
    m_rings.clear();
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    if (m_guide.Ends(x1, y1, x2, y2))
        m_line = QLineF(m_chart.mapToPosition(QPointF(x1, y1), &m_mapping),
                        m_chart.mapToPosition(QPointF(x2, y2), &m_mapping));
    for (const CChartPoint* point : m_guide.Candidates())
        m_rings.push_back(m_chart.mapToPosition(QPointF(point->dX, point->dY), &m_mapping));
    update();
}

QRectF CChartGuideLayer::boundingRect() const
{
    return m_chart.plotArea();
}

// The scene uses this for hovering and presses. An empty path lets everything through to the items
// below.
QPainterPath CChartGuideLayer::shape() const
{
    QPainterPath path;
    if (m_line.isNull())
        return path;
    path.moveTo(m_line.p1());
    path.lineTo(m_line.p2());
    QPainterPathStroker stroker;
    // The width is that of the whole stroke, so a press counts up to 5 pixels to either side of
    // the line.
    stroker.setWidth(GRIP_WIDTH);
    return stroker.createStroke(path);
}

void CChartGuideLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(m_chart.plotArea());
    for (const QPointF& place : m_rings)
        painter->drawImage(place - QPointF(RING_SIZE / 2.0, RING_SIZE / 2.0), m_ring);
    if (!m_line.isNull())
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(LINE_COLOUR, m_bDragging ? 2.5 : 1.5, Qt::DashLine));
        painter->drawLine(m_line);
        // The value at the line's upper end, inside the plot.
        const QPointF upper = m_line.p1().y() < m_line.p2().y() ? m_line.p1() : m_line.p2();
        const QString label = QString::fromStdString(m_guide.Label());
        const QFontMetrics metrics(painter->font());
        const QRectF plot = m_chart.plotArea();
        QRectF box(upper + QPointF(6, 4), QSizeF(metrics.horizontalAdvance(label) + 8, metrics.height() + 4));
        // The label flips to the left of the line's end when it would cross the plot's right edge:
        // with the edge at 300 and the end at 290, a box 48 wide would reach 344, so it ends at
        // 284 instead.
        if (box.right() > plot.right())
            box.moveRight(upper.x() - 6);
        if (box.left() < plot.left())
            box.moveLeft(plot.left() + 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 220));
        painter->drawRect(box);
        painter->setPen(LINE_COLOUR);
        painter->drawText(box, Qt::AlignCenter, label);
    }
    painter->restore();
}

void CChartGuideLayer::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::SizeAllCursor);
}

void CChartGuideLayer::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    unsetCursor();
}

void CChartGuideLayer::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !shape().contains(event->pos()))
    {
        // An ignored press goes on to the items below; an accepted one makes this item receive the
        // moves and the release.
        event->ignore();
        return;
    }
    m_bDragging = true;
    update();
}

void CChartGuideLayer::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const QPointF place = mapToParent(event->pos());
    // Places outside the plot aren't reported, but the drag goes on and resumes when the mouse
    // returns.
    if (m_chart.plotArea().contains(place) && m_onDragged)
        m_onDragged(m_chart.mapToValue(place, &m_mapping));
}

void CChartGuideLayer::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (!m_bDragging)
        return;
    // Cleared before the callback, so m_onDropped already finds the drag ended.
    m_bDragging = false;
    update();
    if (m_onDropped)
        m_onDropped();
}
