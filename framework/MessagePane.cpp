/*
 * Keeps the whole message apart from the label's shown text, so that a new message or a resize
 * cuts afresh from the whole.
 */
#include "framework/MessagePane.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace fw
{

MessagePane::MessagePane(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MessagePane::SetMessage(const QString& text)
{
    m_strMessage = text;
    ShowFitting();
}

QSize MessagePane::sizeHint() const
{
    return {0, QLabel::sizeHint().height()};
}

QSize MessagePane::minimumSizeHint() const
{
    // Zero lets the layout shrink the pane below its text.
    return {0, QLabel::minimumSizeHint().height()};
}

void MessagePane::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowFitting();
}

void MessagePane::ShowFitting()
{
    const int room = contentsRect().width() - 2 * margin() - indent();
    const QString shown = fontMetrics().elidedText(m_strMessage, Qt::ElideRight, std::max(room, 0));
    QLabel::setText(shown);
    // Equal texts mean nothing was cut; the empty string then clears an earlier tooltip.
    setToolTip(shown == m_strMessage ? QString() : m_strMessage);
}

} // namespace fw
