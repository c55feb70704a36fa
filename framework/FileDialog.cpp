/*
 * Runs one file choice through the modal host, which reports the path by SetChosenPath, and
 * remembers the chosen folder in the application for the next dialog.
 */
#include "framework/FileDialog.h"

#include "framework/Application.h"
#include "framework/ModalHost.h"
#include "framework/StandardIds.h"

#include <QFileInfo>

namespace fw
{

FileDialog::FileDialog(Mode mode, std::string defaultExt, std::string fileName, std::string filter,
                       bool overwritePrompt, Window* parent)
    : m_mode(mode), m_strDefaultExt(std::move(defaultExt)), m_strFileName(std::move(fileName)),
      m_strFilter(std::move(filter)), m_bOverwritePrompt(overwritePrompt), m_pParent(parent)
{
}

int FileDialog::DoModal()
{
    // An earlier choice must not pass for the result of this showing.
    m_strPathName.clear();
    Application* application = Application::Instance();
    m_strInitialFolder = application != nullptr ? application->LastFileFolder() : std::string();
    const int result = ModalHost::Current().RunFileDialog(*this);
    if (result != ID_OK)
        m_strPathName.clear();
    // ID_OK without a path also counts as cancelled.
    if (m_strPathName.empty())
        return ID_CANCEL;
    if (application != nullptr)
        application->SetLastFileFolder(QFileInfo(QString::fromStdString(m_strPathName)).absolutePath().toStdString());
    return ID_OK;
}

void FileDialog::SetChosenPath(const std::string& path)
{
    m_strPathName = path;
    // With the default "idx", "list" becomes "list.idx", while "list.txt" stays as it is.
    if (!path.empty() && !m_strDefaultExt.empty() && QFileInfo(QString::fromStdString(path)).suffix().isEmpty())
        m_strPathName += "." + m_strDefaultExt;
}

} // namespace fw
