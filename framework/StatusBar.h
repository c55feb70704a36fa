#pragma once

#include "framework/TimerTarget.h"

#include <QStatusBar>

#include <functional>
#include <span>
#include <string>
#include <vector>

class QLabel;

namespace fw
{

// A status bar of panes by id: pane 0 (id 0) is the message pane, which
// takes the free width; each other pane shows the text of its id's string
// and is as wide as that text, until the program sets its width. A pane's
// text and its enabled look (greyed when disabled) come from the command
// route, as for menu items.
class StatusBar final : public QStatusBar, public TimerTarget
{
public:
    explicit StatusBar(QWidget* parent);
    ~StatusBar() override;

    // Installs the panes in order; false when there is none or an id of a
    // pane other than the first has no string.
    bool SetIndicators(std::span<const int> ids);

    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    int PaneId(int index) const;
    // The pane's width for its text, in pixels; -1 for no such pane.
    int PaneWidth(int index) const;
    void SetPaneWidth(int index, int width);
    std::string PaneText(int index) const;
    void SetPaneText(int index, const std::string& text);
    bool IsPaneEnabled(int index) const;
    void EnablePane(int index, bool enabled);
    // The pane's window, for layout and pictures; nullptr for no such pane.
    QLabel* Pane(int index) const;

    // Pixel width of a text in the bar's font.
    int TextWidth(const std::string& text) const;

    // Called for every timer of the bar (after OnTimer's own work).
    void SetTimerHandler(std::function<void(int id)> handler);

protected:
    void OnTimer(int id) override;

private:
    struct PaneInfo
    {
        int id;
        QLabel* label;
    };

    std::vector<PaneInfo> m_panes;
    std::function<void(int)> m_timerHandler;
};

} // namespace fw
