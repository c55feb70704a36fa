#pragma once

#include "framework/CommandTarget.h"

#include <memory>
#include <string>
#include <vector>

class QEvent;
class QObject;
class QSettings;

namespace fw
{

class Document;
class MdiFrame;
class MultiDocTemplate;
class RecentFileList;

// The program's one application object: its document templates, its main
// window, its settings and recent-file list, and the input filter that sees
// every event first. The last command target of every route.
class Application : public CommandTarget
{
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object that exists; nullptr when none.
    static Application* Instance();

    // Start-up; false ends the program before its message loop.
    virtual bool InitInstance();
    // Runs InitInstance, then the message loop until the main window closes.
    // The program's exit code.
    int Run();

    // Sees every event before its receiver; true swallows it.
    virtual bool PreTranslateMessage(QObject* receiver, QEvent* event);

    void AddDocTemplate(std::unique_ptr<MultiDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<MultiDocTemplate>>& DocTemplates() const { return m_templates; }

    MdiFrame* MainFrame() const { return m_pMainFrame.get(); }
    void SetMainFrame(std::unique_ptr<MdiFrame> frame);

    // File New with the first template.
    Document* OnFileNew();
    // The open document of that file, or a new one for it (first template).
    Document* OpenDocumentFile(const std::string& path);
    bool SaveAllModified();
    void CloseAllDocuments();
    // Closes the main window, which asks the documents first.
    void OnAppExit();

    // Settings of the program's key; the recent-file list lives there.
    void SetRegistryKey(std::string key);
    const std::string& RegistryKey() const { return m_strRegistryKey; }
    std::unique_ptr<QSettings> OpenSettings() const;
    void LoadStdProfileSettings(int maxRecentFiles);
    void AddToRecentFileList(const std::string& path);
    void RemoveFromRecentFileList(int index);
    const RecentFileList* RecentFiles() const { return m_pRecentFiles.get(); }
    // A recent file chosen from the File menu (0 is the newest).
    virtual void OpenRecentFile(int index);

    // The folder of the file last chosen in a file dialog, kept in the
    // settings; empty before the first.
    std::string LastFileFolder() const;
    void SetLastFileFolder(const std::string& folder);

    // Runs the main frame's enabling soon, once the event in hand is done.
    void RequestIdleUpdate();

private:
    class InputFilter;
    void SaveRecentFiles() const;

    std::vector<std::unique_ptr<MultiDocTemplate>> m_templates;
    std::unique_ptr<MdiFrame> m_pMainFrame;
    std::unique_ptr<RecentFileList> m_pRecentFiles;
    std::unique_ptr<InputFilter> m_pInputFilter;
    std::string m_strRegistryKey;
    std::string m_strLastFolder; // without settings
    bool m_bIdlePending = false;
};

} // namespace fw
