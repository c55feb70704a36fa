#pragma once

#include "framework/MdiFrame.h"

#include <string>
#include <vector>

// The program's main window: toolbar 128 and a status bar whose last two
// panes show the date and the time, kept up to date once a second and as
// wide as their text. Placed at (0, 0) with 783 x 500 pixels, then centred,
// at the first start; later starts take the size, place, maximised state and
// toolbar place it had when it closed (kept in the settings). It starts the
// splash, which reveals it.
class CMainFrame final : public fw::MdiFrame
{
public:
    CMainFrame();
    ~CMainFrame() override;

    bool OnCreate() override;

    // Appends the date and time panes to the indicators (which have room for
    // two more after their first `count`), starts the clock and installs them.
    bool AddClockPanes(std::vector<int>& indicators, int count);

    // The texts of the two clock panes for the clock's current time.
    static std::string DateText();
    static std::string TimeText();

    int m_nDatePane = 0;
    int m_nTimePane = 0;

    static constexpr int kClockTimer = 4096;
    static constexpr int kClockMs = 1000;

    // Keeps the window's size, place, state and toolbar place in the settings.
    void SaveLayout() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // False when the settings hold no layout yet.
    bool RestoreLayout();
    void OnUpdateClockPane(int pane, const std::string& text, fw::CommandState& state);
    void PlaceFrame();
};
