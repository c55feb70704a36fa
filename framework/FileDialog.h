#pragma once

#include <string>

namespace fw
{

class Window;

// Asks the user for a file to open or a name to save under, through the
// current modal host. The filter is written "description|pattern|...|", as
// "Index File (*.idx)|*.idx||". A name typed without an extension gets the
// default one; in save mode an existing file is only chosen after the user
// agreed to replace it (when the overwrite prompt is on). The program's own
// host shows the platform's native dialog where there is one.
class FileDialog
{
public:
    enum Mode
    {
        Open,
        Save,
    };

    FileDialog(Mode mode, std::string defaultExt, std::string fileName, std::string filter,
               bool overwritePrompt = true, Window* parent = nullptr);

    // ID_OK with a path, or ID_CANCEL.
    int DoModal();

    Mode GetMode() const { return m_mode; }
    const std::string& DefaultExt() const { return m_strDefaultExt; }
    const std::string& InitialFileName() const { return m_strFileName; }
    const std::string& Filter() const { return m_strFilter; }
    bool OverwritePrompt() const { return m_bOverwritePrompt; }
    Window* Parent() const { return m_pParent; }
    // Where the dialog starts: the folder of the file last chosen in any
    // file dialog of the program (empty: the platform's choice).
    const std::string& InitialFolder() const { return m_strInitialFolder; }

    // The full path chosen; empty until a DoModal ended with ID_OK.
    const std::string& GetPathName() const { return m_strPathName; }

    // For modal hosts: the path as chosen, completed with the default
    // extension when the name has none.
    void SetChosenPath(const std::string& path);

private:
    Mode m_mode;
    std::string m_strDefaultExt;
    std::string m_strFileName;
    std::string m_strFilter;
    bool m_bOverwritePrompt;
    Window* m_pParent;
    std::string m_strPathName;
    std::string m_strInitialFolder;
};

} // namespace fw
