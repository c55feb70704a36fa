#pragma once

#include "framework/FileDialog.h"

#include <optional>
#include <source_location>
#include <string>

namespace fw::testing
{

// What the user does in one expected file dialog: checks of what the
// program asked for (each optional), then a path chosen or a cancel.
class FileDialogScript
{
public:
    FileDialogScript(FileDialog::Mode mode, std::source_location where) : m_mode(mode), m_where(where) {}

    FileDialogScript& ExpectDefaultExt(std::string ext) { m_defaultExt = std::move(ext); return *this; }
    FileDialogScript& ExpectFileName(std::string name) { m_fileName = std::move(name); return *this; }
    FileDialogScript& ExpectFilter(std::string filter) { m_filter = std::move(filter); return *this; }
    FileDialogScript& ExpectOverwritePrompt(bool on) { m_overwritePrompt = on; return *this; }
    FileDialogScript& ExpectFolder(std::string folder) { m_folder = std::move(folder); return *this; }
    // The path typed into the dialog (completed as the dialog completes it).
    FileDialogScript& Choose(std::string path) { m_path = std::move(path); return *this; }
    FileDialogScript& Cancel() { m_path.reset(); return *this; }

    // Checks the dialog against the expectations and answers it.
    int Play(FileDialog& dialog) const;

    const std::source_location& Where() const { return m_where; }

private:
    FileDialog::Mode m_mode;
    std::source_location m_where;
    std::optional<std::string> m_defaultExt;
    std::optional<std::string> m_fileName;
    std::optional<std::string> m_filter;
    std::optional<bool> m_overwritePrompt;
    std::optional<std::string> m_folder;
    std::optional<std::string> m_path;
};

} // namespace fw::testing
