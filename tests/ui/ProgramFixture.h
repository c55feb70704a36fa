#pragma once

// Starts the desktop program inside a test: its own lock folder and settings
// key, a clock the test moves, and the program folder in a temporary folder.

#include "app/MainFrame.h"
#include "app/VorlinApp.h"

#include "framework/MultiDocTemplate.h"
#include "framework/testing/ManualClock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class CMatListView;
class CMatTreeView;
class CVorlinDoc;

// The tree and the list of a library's first window; nullptr without one.
CMatTreeView* FirstTree(const CVorlinDoc& document);
CMatListView* FirstList(const CVorlinDoc& document);

class ProgramTest : public ::testing::Test
{
protected:
    ProgramTest();
    ~ProgramTest() override;

    // Runs start-up with these arguments; the program, or nullptr when
    // start-up ended it.
    CVorlinApp* Start(std::vector<std::string> arguments = {});
    // Start-up, then the splash's two seconds.
    CVorlinApp* StartAndReveal(std::vector<std::string> arguments = {});

    CMainFrame& Frame() const;
    std::string Folder() const;
    // A file in the test's folder (created when `create`).
    std::string FileIn(const std::string& name, bool create = true) const;
    // Writes the install folder value under the settings key.
    void WriteInstallPath(const std::string& value) const;

    // Local time of today at that hour, minute, second and millisecond.
    static fw::Clock::TimePoint Today(int hour, int minute, int second, int millisecond = 0);

    fw::testing::ManualClock m_clock;
    QTemporaryDir m_dir;
    CVorlinApp::Places m_places;
    std::unique_ptr<CVorlinApp> m_pApp;
};
