#include "framework/testing/ScriptedHost.h"

#include "framework/Dialog.h"
#include "framework/DialogWindow.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

#include <gtest/gtest.h>

namespace fw::testing
{

ScriptedHost::ScriptedHost() : m_pPrevious(ModalHost::Install(this))
{
}

ScriptedHost::~ScriptedHost()
{
    ModalHost::Install(m_pPrevious);
    for (const Expected& left : m_expected)
    {
        const std::source_location& where = left.script.Where();
        ADD_FAILURE_AT(where.file_name(), where.line())
            << (left.isDialog ? "expected dialog \"" + left.script.Caption() + "\""
                              : "expected message \"" + left.message + "\"")
            << " never came";
    }
}

DialogScript& ScriptedHost::ExpectDialog(std::string caption, std::source_location where)
{
    m_expected.push_back({true, {}, DialogScript(std::move(caption), where)});
    return m_expected.back().script;
}

void ScriptedHost::ExpectMessage(std::string text, std::source_location where)
{
    m_expected.push_back({false, std::move(text), DialogScript({}, where)});
}

int ScriptedHost::RunDialog(Dialog& dialog)
{
    DialogWindow* window = dialog.CreateDialogWindow();
    if (window == nullptr)
    {
        ADD_FAILURE() << "dialog " << dialog.TemplateId() << " has no template";
        return -1;
    }
    const std::string caption = window->windowTitle().toStdString();
    if (m_expected.empty() || !m_expected.front().isDialog)
    {
        ADD_FAILURE() << "unexpected dialog \"" << caption << "\""
                      << (m_expected.empty() ? std::string() : "; expected message \"" + m_expected.front().message + "\"");
        dialog.DestroyDialogWindow();
        return ID_CANCEL;
    }

    // Taken off the queue first: what the dialog shows in turn comes next.
    const Expected expected = std::move(m_expected.front());
    m_expected.pop_front();
    const std::source_location& where = expected.script.Where();
    EXPECT_EQ(caption, expected.script.Caption())
        << "  caption of the dialog expected at " << where.file_name() << ":" << where.line();

    window->show();
    expected.script.Play(*window);
    int result = window->result();
    if (!window->IsEnded())
    {
        ADD_FAILURE_AT(where.file_name(), where.line()) << "\"" << caption << "\" is still open after its script";
        result = ID_CANCEL;
    }
    dialog.DestroyDialogWindow();
    return result;
}

int ScriptedHost::ShowMessage(const std::string& caption, const std::string& text)
{
    if (m_expected.empty() || m_expected.front().isDialog)
    {
        ADD_FAILURE() << "unexpected message \"" << text << "\""
                      << (m_expected.empty() ? std::string() : "; expected dialog \"" + m_expected.front().script.Caption() + "\"");
        return ID_OK;
    }
    const Expected expected = std::move(m_expected.front());
    m_expected.pop_front();
    const std::source_location& where = expected.script.Where();
    EXPECT_EQ(text, expected.message) << "  message expected at " << where.file_name() << ":" << where.line();
    EXPECT_EQ(caption, ResourceModule::LoadText(IDS_APP_TITLE))
        << "  caption of the message expected at " << where.file_name() << ":" << where.line();
    return ID_OK;
}

} // namespace fw::testing
