#pragma once

#include "framework/FileDialog.h"
#include "framework/ModalHost.h"
#include "framework/testing/DialogScript.h"
#include "framework/testing/FileDialogScript.h"
#include "framework/testing/PopupMenuScript.h"
#include "framework/testing/PrintScript.h"
#include "framework/testing/PropertySheetScript.h"

#include <deque>
#include <optional>
#include <source_location>
#include <string>

namespace fw::testing
{

// A modal host for tests. It expects the modal things of a script in turn
// and answers each one: a dialog is built with its real widgets and played
// by its DialogScript; a message box is checked for the application's title
// and its text, and answered with OK; a file dialog and a popup menu are
// checked and answered by their scripts; a property sheet is built with its
// real pages and played by its PropertySheetScript; a print job by its
// PrintScript. A modal that the script does not expect (of
// another kind than the next one expected, or after the last), a dialog
// still open after its steps, and an expected modal that never came fail the
// running test.
//
// Every kind goes through one queue of expected modals; a new kind adds its
// script and one Expect function.
//
// Installs itself for its lifetime.
class ScriptedHost final : public ModalHost
{
public:
    ScriptedHost();
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    DialogScript& ExpectDialog(std::string caption, std::source_location where = std::source_location::current());
    void ExpectMessage(std::string text, std::source_location where = std::source_location::current());
    FileDialogScript& ExpectFileDialog(FileDialog::Mode mode,
                                       std::source_location where = std::source_location::current());
    PopupMenuScript& ExpectPopupMenu(std::source_location where = std::source_location::current());
    PropertySheetScript& ExpectPropertySheet(std::string caption,
                                             std::source_location where = std::source_location::current());
    // A print (preview false) or a print preview.
    PrintScript& ExpectPrint(bool preview, std::source_location where = std::source_location::current());

    // True when every expected modal has come.
    bool Done() const { return m_expected.empty(); }

    int RunDialog(Dialog& dialog) override;
    int ShowMessage(const std::string& caption, const std::string& text) override;
    int RunFileDialog(FileDialog& dialog) override;
    int RunPopupMenu(PopupMenu& menu, const QPoint& screenPosition) override;
    int RunPropertySheet(PropertySheet& sheet) override;
    int RunPrintJob(PrintJob& job) override;

private:
    struct Expected
    {
        ModalKind kind;
        std::string description; // caption of a dialog, text of a message
        std::source_location where;
        DialogScript dialog;
        FileDialogScript fileDialog;
        PopupMenuScript popupMenu;
        PropertySheetScript propertySheet;
        PrintScript print;
    };

    Expected& Push(ModalKind kind, std::string description, std::source_location where);
    // The next expected modal when it is of this kind; else the test fails
    // and nothing is taken.
    std::optional<Expected> Take(ModalKind kind, const std::string& what);
    static std::string Describe(const Expected& expected);

    ModalHost* m_pPrevious;
    std::deque<Expected> m_expected;
};

} // namespace fw::testing
