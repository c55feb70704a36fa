/*
 * Builds a status bar as a row of sunken labels: pane 0 shows messages and stretches, and the
 * later panes get a fixed width measured from the string of their id. SetIndicators makes the row;
 * the other pane methods find their label by index through Pane. An index outside the row gives
 * nullptr there, so setters do nothing and getters answer -1, empty or false.
 */
#include "framework/StatusBar.h"

#include "framework/MessagePane.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

#include <QFontMetrics>
#include <QLabel>

namespace fw
{
namespace
{

// The space a pane adds around its text, so that the text itself gets the width.
int PaneMargins(const QLabel& label)
{
    const QMargins margins = label.contentsMargins();
    return 2 * label.frameWidth() + margins.left() + margins.right() + 2 * label.margin();
}

} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

StatusBar::~StatusBar() = default;

// Replaces the whole row, or returns false and leaves the present one untouched, because the ids
// are checked before the first label is deleted.
bool StatusBar::SetIndicators(std::span<const int> ids)
{
    if (ids.empty())
        return false;
    // Starts at 1: pane 0 shows the idle message, so its own id needs no string.
    for (std::size_t i = 1; i < ids.size(); ++i)
    {
        if (!ResourceModule::HasString(ids[i]))
            return false;
    }
    for (const PaneInfo& pane : m_panes)
    {
        // removeWidget only takes the label out of the layout and hides it; the delete is still
        // needed.
        removeWidget(pane.label);
        delete pane.label;
    }
    m_panes.clear();

    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        QLabel* label = i == 0 ? new MessagePane(this) : new QLabel(this); // owned by the bar
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMargin(1);
        label->setTextFormat(Qt::PlainText);
        // Must come before the calls below, which look the label up in m_panes by index.
        m_panes.push_back({ids[i], label});
        if (i == 0)
        {
            addWidget(label, 1);
            static_cast<MessagePane*>(label)->SetMessage(QString::fromStdString(ResourceModule::LoadText(IDS_IDLE_MESSAGE)));
            continue;
        }
        addPermanentWidget(label);
        const std::string text = ResourceModule::LoadText(ids[i]);
        SetPaneText(static_cast<int>(i), text);
        SetPaneWidth(static_cast<int>(i), TextWidth(text));
    }
    return true;
}

int StatusBar::PaneId(int index) const
{
    return Pane(index) != nullptr ? m_panes[static_cast<std::size_t>(index)].id : -1;
}

int StatusBar::PaneWidth(int index) const
{
    const QLabel* label = Pane(index);
    if (label == nullptr)
        return -1;
    // The message pane takes what the others leave; theirs is fixed.
    return (index == 0 ? label->width() : label->maximumWidth()) - PaneMargins(*label);
}

// With margins of 4, a width of 30 fixes the label at 34, and PaneWidth takes the 4 off again.
// Pane 0 is left to stretch.
void StatusBar::SetPaneWidth(int index, int width)
{
    if (QLabel* label = Pane(index); label != nullptr && index > 0)
        label->setFixedWidth(width + PaneMargins(*label));
}

std::string StatusBar::PaneText(int index) const
{
    const QLabel* label = Pane(index);
    if (const auto* message = dynamic_cast<const MessagePane*>(label))
        return message->Message().toStdString();
    return label != nullptr ? label->text().toStdString() : std::string();
}

// Leaves the width alone, so a longer text does not widen a fixed pane.
void StatusBar::SetPaneText(int index, const std::string& text)
{
    if (auto* message = dynamic_cast<MessagePane*>(Pane(index)))
        message->SetMessage(QString::fromStdString(text));
    else if (QLabel* label = Pane(index))
        label->setText(QString::fromStdString(text));
}

bool StatusBar::IsPaneEnabled(int index) const
{
    const QLabel* label = Pane(index);
    return label != nullptr && label->isEnabled();
}

void StatusBar::EnablePane(int index, bool enabled)
{
    if (QLabel* label = Pane(index))
        label->setEnabled(enabled);
}

QLabel* StatusBar::Pane(int index) const
{
    if (index < 0 || index >= PaneCount())
        return nullptr;
    return m_panes[static_cast<std::size_t>(index)].label;
}

int StatusBar::TextWidth(const std::string& text) const
{
    return QFontMetrics(font()).horizontalAdvance(QString::fromStdString(text));
}

void StatusBar::SetTimerHandler(std::function<void(int id)> handler)
{
    m_timerHandler = std::move(handler);
}

void StatusBar::OnTimer(int id)
{
    // An empty std::function would throw when called, so without a handler the tick is dropped.
    if (m_timerHandler)
        m_timerHandler(id);
}

} // namespace fw
