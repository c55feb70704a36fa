/*
 * Compares what the program asked of a file dialog with the expectations that were set, then
 * answers in the user's place. A mismatch is reported but does not stop the answer, so the program
 * under test carries on.
 */
#include "framework/testing/FileDialogScript.h"

#include "framework/StandardIds.h"

#include <gtest/gtest.h>

namespace fw::testing
{

int FileDialogScript::Play(FileDialog& dialog) const
{
    const std::string at = std::string("  file dialog expected at ") + m_where.file_name() + ":" + std::to_string(m_where.line());
    EXPECT_EQ(dialog.GetMode(), m_mode) << at << " (0 open, 1 save)";
    if (m_defaultExt)
    {
        EXPECT_EQ(dialog.DefaultExt(), *m_defaultExt) << at;
    }
    if (m_fileName)
    {
        EXPECT_EQ(dialog.InitialFileName(), *m_fileName) << at;
    }
    if (m_filter)
    {
        EXPECT_EQ(dialog.Filter(), *m_filter) << at;
    }
    if (m_overwritePrompt)
    {
        EXPECT_EQ(dialog.OverwritePrompt(), *m_overwritePrompt) << at;
    }
    if (m_folder)
    {
        EXPECT_EQ(dialog.InitialFolder(), *m_folder) << at;
    }
    // No path means cancel, which is also the result when neither Choose nor Cancel was called.
    if (!m_path)
        return ID_CANCEL;
    dialog.SetChosenPath(*m_path);
    return ID_OK;
}

} // namespace fw::testing
