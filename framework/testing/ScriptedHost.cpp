/*
 * Replaces blocking modal windows with scripted answers, so that a test runs straight through. The
 * Expect functions append entries to one queue and return the script that the test fills with
 * steps; the Run functions and ShowMessage, called when the program opens a modal, take the front
 * entry and play or check it. The order of the Expect calls must therefore be the order in which
 * the modals open, nested ones included. Failures are recorded without stopping the test, and the
 * program still gets a result to go on with.
 */
#include "framework/testing/ScriptedHost.h"

#include "framework/Dialog.h"
#include "framework/DialogWindow.h"
#include "framework/PrintJob.h"
#include "framework/PropertySheet.h"
#include "framework/PropertySheetWindow.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

#include <gtest/gtest.h>

namespace fw::testing
{
namespace
{

const char* KindName(ModalKind kind)
{
    switch (kind)
    {
    case ModalKind::Dialog:
        return "dialog";
    case ModalKind::Message:
        return "message";
    case ModalKind::FileDialog:
        return "file dialog";
    case ModalKind::PopupMenu:
        return "popup menu";
    case ModalKind::PropertySheet:
        return "property sheet";
    case ModalKind::Print:
        return "print";
    }
    return "modal";
}

std::string At(const std::source_location& where)
{
    return std::string(where.file_name()) + ":" + std::to_string(where.line());
}

} // namespace

// Install hands back the host that was in place, which the destructor needs.
ScriptedHost::ScriptedHost() : m_pPrevious(ModalHost::Install(this))
{
}

ScriptedHost::~ScriptedHost()
{
    // Hosts that are nested have to end in reverse order of their creation; otherwise a host that
    // is already gone would be installed again.
    ModalHost::Install(m_pPrevious);
    // Reported at the line of the Expect call that queued the entry, since that is where the
    // reader has to look.
    for (const Expected& left : m_expected)
        ADD_FAILURE_AT(left.where.file_name(), left.where.line()) << "expected " << Describe(left) << " never came";
}

// Gives the entry a script of each kind, of which the matching one is used. The reference stays
// valid while further entries are pushed, because a deque does not move its elements on push_back,
// so a test may go on filling an earlier script. It ends when Take removes the entry.
ScriptedHost::Expected& ScriptedHost::Push(ModalKind kind, std::string description, std::source_location where)
{
    // The description is copied, not moved: the scripts built further on in the same list still
    // read it.
    m_expected.push_back({kind, description, where, DialogScript(description, where),
                          FileDialogScript(FileDialog::Open, where), PopupMenuScript(where),
                          PropertySheetScript(description, where), PrintScript(false, where)});
    return m_expected.back();
}

DialogScript& ScriptedHost::ExpectDialog(std::string caption, std::source_location where)
{
    return Push(ModalKind::Dialog, std::move(caption), where).dialog;
}

void ScriptedHost::ExpectMessage(std::string text, std::source_location where)
{
    Push(ModalKind::Message, std::move(text), where);
}

FileDialogScript& ScriptedHost::ExpectFileDialog(FileDialog::Mode mode, std::source_location where)
{
    Expected& expected = Push(ModalKind::FileDialog, {}, where);
    // Push made a script for opening a file; it is replaced by one of the requested mode before
    // the caller can add steps to it.
    expected.fileDialog = FileDialogScript(mode, where);
    return expected.fileDialog;
}

PopupMenuScript& ScriptedHost::ExpectPopupMenu(std::source_location where)
{
    return Push(ModalKind::PopupMenu, {}, where).popupMenu;
}

PropertySheetScript& ScriptedHost::ExpectPropertySheet(std::string caption, std::source_location where)
{
    return Push(ModalKind::PropertySheet, std::move(caption), where).propertySheet;
}

PrintScript& ScriptedHost::ExpectPrint(bool preview, std::source_location where)
{
    Expected& expected = Push(ModalKind::Print, preview ? "preview" : "print", where);
    expected.print = PrintScript(preview, where);
    return expected.print;
}

// Matches the kind alone; captions and texts are compared by the callers once the entry is taken.
// With a dialog and then a message queued, a stray message box fails the test but leaves the
// dialog in front, so the dialog still finds its entry.
std::optional<ScriptedHost::Expected> ScriptedHost::Take(ModalKind kind, const std::string& what)
{
    if (m_expected.empty() || m_expected.front().kind != kind)
    {
        ADD_FAILURE() << "unexpected " << KindName(kind) << what
                      << (m_expected.empty() ? std::string() : "; expected " + Describe(m_expected.front()) + " at " +
                                                                   At(m_expected.front().where));
        return std::nullopt;
    }
    // Taken off the queue first: what the modal shows in turn comes next.
    Expected expected = std::move(m_expected.front());
    m_expected.pop_front();
    return expected;
}

std::string ScriptedHost::Describe(const Expected& expected)
{
    std::string text = KindName(expected.kind);
    if (!expected.description.empty())
        text += " \"" + expected.description + "\"";
    return text;
}

// The window is built before the queue is asked, because a failure message needs its caption. A
// missing template gives -1 and takes no entry; an unexpected dialog, or one left open by its
// script, gives ID_CANCEL. Once built, the window is destroyed on each way out.
int ScriptedHost::RunDialog(Dialog& dialog)
{
    DialogWindow* window = dialog.CreateDialogWindow();
    if (window == nullptr)
    {
        ADD_FAILURE() << "dialog " << dialog.TemplateId() << " has no template";
        return -1;
    }
    const std::string caption = window->windowTitle().toStdString();
    const std::optional<Expected> expected = Take(ModalKind::Dialog, " \"" + caption + "\"");
    if (!expected)
    {
        dialog.DestroyDialogWindow();
        return ID_CANCEL;
    }
    const std::source_location& where = expected->where;
    EXPECT_EQ(caption, expected->dialog.Caption()) << "  caption of the dialog expected at " << At(where);

    window->show();
    // show() does not block, so the script plays directly on this call stack. A modal opened by
    // one of its steps comes back into this host and finds the next entry in front.
    expected->dialog.Play(*window);
    // Read before DestroyDialogWindow, after which the window must not be used.
    int result = window->result();
    if (!window->IsEnded())
    {
        ADD_FAILURE_AT(where.file_name(), where.line()) << "\"" << caption << "\" is still open after its script";
        result = ID_CANCEL;
    }
    dialog.DestroyDialogWindow();
    return result;
}

// A wrong text or caption still uses up its entry and is answered with OK, so that the entries
// behind it stay in step.
int ScriptedHost::ShowMessage(const std::string& caption, const std::string& text)
{
    const std::optional<Expected> expected = Take(ModalKind::Message, " \"" + text + "\"");
    if (!expected)
        return ID_OK;
    EXPECT_EQ(text, expected->description) << "  message expected at " << At(expected->where);
    EXPECT_EQ(caption, ResourceModule::LoadText(IDS_APP_TITLE))
        << "  caption of the message expected at " << At(expected->where);
    return ID_OK;
}

int ScriptedHost::RunFileDialog(FileDialog& dialog)
{
    const std::optional<Expected> expected = Take(ModalKind::FileDialog, {});
    // Cancelling lets the program go on as if no file had been chosen.
    if (!expected)
        return ID_CANCEL;
    return expected->fileDialog.Play(dialog);
}

int ScriptedHost::RunPopupMenu(PopupMenu& menu, const QPoint&)
{
    const std::optional<Expected> expected = Take(ModalKind::PopupMenu, {});
    if (!expected)
        return 0;
    return expected->popupMenu.Play(menu);
}

// Takes the same course as RunDialog, with the same results, on the window of the sheet.
int ScriptedHost::RunPropertySheet(PropertySheet& sheet)
{
    PropertySheetWindow* window = sheet.CreateSheetWindow();
    if (window == nullptr)
    {
        ADD_FAILURE() << "property sheet \"" << sheet.GetTitle() << "\" has a page without a template";
        return -1;
    }
    const std::string caption = window->windowTitle().toStdString();
    const std::optional<Expected> expected = Take(ModalKind::PropertySheet, " \"" + caption + "\"");
    if (!expected)
    {
        sheet.DestroySheetWindow();
        return ID_CANCEL;
    }
    const std::source_location& where = expected->where;
    EXPECT_EQ(caption, expected->propertySheet.Caption()) << "  caption of the property sheet expected at " << At(where);

    window->show();
    expected->propertySheet.Play(*window);
    int result = window->result();
    if (!window->IsEnded())
    {
        ADD_FAILURE_AT(where.file_name(), where.line()) << "\"" << caption << "\" is still open after its script";
        result = ID_CANCEL;
    }
    sheet.DestroySheetWindow();
    return result;
}

int ScriptedHost::RunPrintJob(PrintJob& job)
{
    // Print and preview share one kind, so either passes here; the script was built with the
    // preview flag that the test expects.
    const std::optional<Expected> expected = Take(ModalKind::Print, job.IsPreview() ? " preview" : "");
    if (!expected)
        return ID_CANCEL;
    return expected->print.Play(job);
}

} // namespace fw::testing
