#pragma once

#include "app/StartupOptions.h"
#include "document/LibraryServices.h"
#include "document/MatClipboard.h"
#include "framework/Application.h"

#include "units/UnitSystemSet.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QEvent;
class QObject;

namespace fw
{
class HelpWindow;
class SingleInstance;
}

class CUnitSystem;

// The program's application object: start-up (one copy per user, the
// command line, the library template, the main frame and its splash, the
// install folder, the five unit systems) and the commands that need no
// document: New, Open, Exit, About and Help.
class CVorlinApp final : public fw::Application, public CLibraryServices
{
public:
    // Where start-up looks; tests point them at their own folders.
    struct Places
    {
        // The key an installer writes the install folder into; only read.
        std::string settingsKey = "Software\\Corvane, Inc.\\Teldane\\Vorlin V2.1";
        // The program's own profile (recent files, layout, columns), kept
        // apart so that writing it never makes the key above.
        std::string profileKey = "Software\\Vorlin";
        QString lockFolder;          // empty: the user's runtime folder
        std::string programFolder;   // empty: the folder of the running program
    };

    explicit CVorlinApp(std::vector<std::string> arguments);
    CVorlinApp(std::vector<std::string> arguments, Places places);
    ~CVorlinApp() override;

    bool InitInstance() override;
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override;


    // File Open: the file dialog, then the library of the path chosen.
    void OpenDatabaseFile();
    // Opens the library of a path (File Open and --open).
    fw::Document* OpenLibrary(const std::string& path);
    // A recent file from the File menu; one that no longer exists leaves the
    // list with a message.
    void OpenRecentFile(int index) override;
    // Help: the help window on the help document of the install folder.
    void ShowHelp();

    // View > Property Columns, for every material list; kept in the settings.
    bool PropertyColumnsShown() const override { return m_bPropertyColumns; }
    void ShowPropertyColumns(bool show);

    // The unit system of an index (0 to 4); nullptr for any other.
    CUnitSystem* GetUnitSystem(int index) override;
    CMatClipboard& Clipboard() override { return m_clipboard; }

    const StartupOptions& Options() const { return m_options; }
    fw::HelpWindow* HelpWindow() const { return m_pHelpWindow.get(); }

    std::string m_strOpenPath;
    std::string m_strInstallPath;
    // The five unit systems, built before the first document exists.
    std::unique_ptr<CUnitSystemSet> m_pUnitSystem;
    // The edit buffer of every library window, for the whole run.
    CMatClipboard m_clipboard;

private:
    void AddCommands();
    bool RefuseSecondCopy();
    void RevealMainFrame();

    std::vector<std::string> m_arguments;
    Places m_places;
    StartupOptions m_options;
    std::unique_ptr<fw::SingleInstance> m_pInstance;
    std::unique_ptr<fw::HelpWindow> m_pHelpWindow;
    bool m_bPropertyColumns = false;
};
