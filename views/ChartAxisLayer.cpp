/*
 * Lays out and paints a chart's axes from the ticks and titles in the property data. Tick values
 * become places through the chart's mapping for the series, so the marks line up with whatever
 * that series maps. Each change of the plot area measures the labels again, adjusts the chart's
 * margins and repaints. The margins in turn change the plot area, so fitting settles over more
 * than one pass. FitMargins and paint use the same font and gap constants and must be changed
 * together, or text will leave its reserved room.
 */
#include "views/ChartAxisLayer.h"

#include "selection/PropertyChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>

#include <algorithm>

namespace
{
constexpr int MAJOR_TICK = 7;
constexpr int MINOR_TICK = 4;
constexpr int LABEL_GAP = 4;
constexpr int TITLE_GAP = 6;
constexpr int OUTER_GAP = 8;
} // namespace

CChartAxisLayer::CChartAxisLayer(QChart& chart, QScatterSeries& mapping, const CPropertyChart& data)
    : QGraphicsObject(&chart), m_chart(chart), m_mapping(mapping), m_data(data)
{
    setZValue(2); // with Qt's grid: above the plot area, below the series
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&chart, &QChart::plotAreaChanged, this, [this] {
        // The bounding rectangle follows the chart's own, so the scene is told before anything
        // else is done.
        prepareGeometryChange();
        FitMargins();
        update();
    });
    FitMargins();
}

QRectF CChartAxisLayer::boundingRect() const
{
    return m_chart.rect();
}

// Asks for ticks at the current plot size, so the result changes when the chart is resized. Minor
// ticks carry no label here and are skipped.
QStringList CChartAxisLayer::Labels(bool bHorizontal) const
{
    const QRectF plot = m_chart.plotArea();
    const CChartAxis& axis = bHorizontal ? m_data.X() : m_data.Y();
    QStringList labels;
    for (const CAxisTick& tick : axis.Ticks(bHorizontal ? plot.width() : plot.height(),
                                            bHorizontal ? X_LABEL_SPACING : Y_LABEL_SPACING))
    {
        if (tick.IsMajor())
            labels.append(QString::fromStdString(tick.strLabel));
    }
    return labels;
}

void CChartAxisLayer::FitMargins()
{
    // Room on the left for the widest label and the turned title, below for
    // a line of labels and the title.
    const QFontMetrics metrics(m_chart.font());
    int widest = 0;
    for (const QString& label : Labels(false))
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // With a font height of 16 and a widest label of 40 this gives 8 + 16 + 6 + 40 + 4 + 7 = 81
    // pixels.
    const int left = OUTER_GAP + metrics.height() + TITLE_GAP + widest + LABEL_GAP + MAJOR_TICK;
    const int bottom = MAJOR_TICK + LABEL_GAP + metrics.height() + TITLE_GAP + metrics.height() + OUTER_GAP;
    const QMargins margins(left, OUTER_GAP, OUTER_GAP, bottom);
    // Setting margins leads back here through plotAreaChanged, and this test ends the loop once
    // the labels call for the same margins again.
    if (m_chart.margins() != margins)
        m_chart.setMargins(margins); // the plot area changes, and this runs once more
}

void CChartAxisLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF plot = m_chart.plotArea();
    if (plot.isEmpty())
        return;
    painter->save();
    painter->setFont(m_chart.font());
    const QFontMetrics metrics(m_chart.font());
    // A pen of width 0 is cosmetic: one pixel wide under any scaling.
    const QPen grid(QColor(0xdd, 0xdd, 0xdd), 0);
    const QPen frame(QColor(0x88, 0x88, 0x88), 0);
    const QPen text(Qt::black);

    for (const CAxisTick& tick : m_data.X().Ticks(plot.width(), X_LABEL_SPACING))
    {
        // Only x() of the result is used; the minimum of the other axis merely completes the
        // point.
        const double x = m_chart.mapToPosition(QPointF(tick.dValue, m_data.Y().dMin), &m_mapping).x();
        const int length = tick.IsMajor() ? MAJOR_TICK : MINOR_TICK;
        if (tick.IsMajor())
        {
            painter->setPen(grid);
            painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        // Set after the grid line, so that the mark is drawn over it in the darker colour. Marks
        // point into the plot from both edges.
        painter->setPen(frame);
        painter->drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() - length));
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() + length));
        if (!tick.IsMajor())
            continue;
        painter->setPen(text);
        const QString label = QString::fromStdString(tick.strLabel);
        const int width = metrics.horizontalAdvance(label);
        // Centred on the tick with a pixel to spare on each side: a label 30 wide at x = 100 gets
        // the box from 84 to 116.
        painter->drawText(QRectF(x - width / 2.0 - 1, plot.bottom() + MAJOR_TICK / 2.0 + LABEL_GAP, width + 2,
                                 metrics.height()),
                          Qt::AlignCenter, label);
    }
    for (const CAxisTick& tick : m_data.Y().Ticks(plot.height(), Y_LABEL_SPACING))
    {
        const double y = m_chart.mapToPosition(QPointF(m_data.X().dMin, tick.dValue), &m_mapping).y();
        const int length = tick.IsMajor() ? MAJOR_TICK : MINOR_TICK;
        if (tick.IsMajor())
        {
            painter->setPen(grid);
            painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        painter->setPen(frame);
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.left() + length, y));
        painter->drawLine(QPointF(plot.right(), y), QPointF(plot.right() - length, y));
        if (!tick.IsMajor())
            continue;
        painter->setPen(text);
        const QString label = QString::fromStdString(tick.strLabel);
        // The box ends 7.5 pixels left of the plot, and right alignment lines the labels up there
        // whatever their length.
        painter->drawText(QRectF(0, y - metrics.height() / 2.0, plot.left() - LABEL_GAP - MAJOR_TICK / 2.0,
                                 metrics.height()),
                          Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(plot);

    // The titles: below the horizontal labels, and turned beside the vertical ones.
    painter->setPen(text);
    const QString xTitle = QString::fromStdString(m_data.X().Title());
    painter->drawText(QRectF(plot.left(), plot.bottom() + MAJOR_TICK + LABEL_GAP + metrics.height() + TITLE_GAP,
                             plot.width(), metrics.height()),
                      Qt::AlignCenter, xTitle);
    const QString yTitle = QString::fromStdString(m_data.Y().Title());
    // After the turn, the painter's x runs up the screen and its y to the right. The box from
    // minus half to plus half the plot's height is therefore centred on the plot, and its depth
    // fills the strip just inside the outer gap.
    painter->translate(OUTER_GAP, plot.center().y());
    painter->rotate(-90);
    painter->drawText(QRectF(-plot.height() / 2.0, 0, plot.height(), metrics.height()), Qt::AlignCenter, yTitle);
    painter->restore();
}
