/*
 * Runs the program around one registered application object. The input filter shows each event to
 * PreTranslateMessage and, after key, mouse button, focus and activation events, requests a
 * deferred refresh of the main frame's commands. Opening a file goes to a document template, so at
 * least one must be added first. The recent files and the last folder go to the settings once a
 * registry key is set, which is why SetRegistryKey has to come before LoadStdProfileSettings if a
 * stored list is to be read.
 */
#include "framework/Application.h"

#include "framework/Document.h"
#include "framework/LockKeys.h"
#include "framework/MdiFrame.h"
#include "framework/MultiDocTemplate.h"
#include "framework/RecentFileList.h"
#include "framework/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace fw
{
namespace
{

const QString kLastFolderKey = QStringLiteral("Settings/LastFolder");

Application*& TheApplication()
{
    static Application* application = nullptr;
    return application;
}

// Events after which the state of commands may have changed.
bool ChangesCommandState(QEvent::Type type)
{
    switch (type)
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

} // namespace

class Application::InputFilter final : public QObject
{
public:
    explicit InputFilter(Application& application) : m_application(application)
    {
        // Needs the QApplication to exist already; without one no filter is installed and
        // PreTranslateMessage is not called from here.
        if (qApp != nullptr)
            qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Noted before PreTranslateMessage, so that a swallowed press counts too; repeats of a
        // held key do not.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            NoteLockKeyPress(static_cast<QKeyEvent*>(event)->key());
        if (m_application.PreTranslateMessage(receiver, event))
            return true;
        if (ChangesCommandState(event->type()))
            m_application.RequestIdleUpdate();
        return false;
    }

private:
    Application& m_application;
};

Application::Application()
{
    // The first one is the program's; another (a refused second copy) never is.
    if (TheApplication() == nullptr)
        TheApplication() = this;
    m_pInputFilter = std::make_unique<InputFilter>(*this);
}

Application::~Application()
{
    // The order matters: the filter goes first so that events raised by the teardown no longer
    // reach this object, and the documents close while their templates and the main frame still
    // exist.
    m_pInputFilter.reset();
    CloseAllDocuments();
    m_pMainFrame.reset();
    m_templates.clear();
    if (TheApplication() == this)
        TheApplication() = nullptr;
}

Application* Application::Instance()
{
    return TheApplication();
}

bool Application::InitInstance()
{
    return true;
}

int Application::Run()
{
    if (!InitInstance())
        return 0;
    return QApplication::exec();
}

bool Application::PreTranslateMessage(QObject*, QEvent*)
{
    return false;
}

void Application::AddDocTemplate(std::unique_ptr<MultiDocTemplate> docTemplate)
{
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

void Application::SetMainFrame(std::unique_ptr<MdiFrame> frame)
{
    m_pMainFrame = std::move(frame);
}

Document* Application::OnFileNew()
{
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile({});
}

Document* Application::OpenDocumentFile(const std::string& path)
{
    // A template that already has the path open gets the call, whatever its place in the list;
    // otherwise the first template opens it.
    for (const auto& docTemplate : m_templates)
    {
        if (docTemplate->FindOpenDocument(path) != nullptr)
            return docTemplate->OpenDocumentFile(path);
    }
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(path);
}

bool Application::SaveAllModified()
{
    // Stops at the first template that returns false, so the ones after it are not asked; true
    // when there are no templates.
    return std::ranges::all_of(m_templates, [](const auto& docTemplate) { return docTemplate->SaveAllModified(); });
}

void Application::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void Application::OnAppExit()
{
    if (m_pMainFrame)
        m_pMainFrame->close();
}

void Application::SetRegistryKey(std::string key)
{
    m_strRegistryKey = std::move(key);
}

std::unique_ptr<QSettings> Application::OpenSettings() const
{
    return OpenUserSettings(m_strRegistryKey);
}

void Application::LoadStdProfileSettings(int maxRecentFiles)
{
    // Until this runs there is no list, and adding, removing or opening a recent file does
    // nothing.
    m_pRecentFiles = std::make_unique<RecentFileList>(maxRecentFiles);
    if (!m_strRegistryKey.empty())
        m_pRecentFiles->ReadList(*OpenSettings());
}

void Application::AddToRecentFileList(const std::string& path)
{
    if (!m_pRecentFiles)
        return;
    m_pRecentFiles->Add(path);
    SaveRecentFiles();
}

void Application::RemoveFromRecentFileList(int index)
{
    if (!m_pRecentFiles)
        return;
    m_pRecentFiles->Remove(index);
    SaveRecentFiles();
}

void Application::OpenRecentFile(int index)
{
    if (m_pRecentFiles && index >= 0 && index < static_cast<int>(m_pRecentFiles->Files().size()))
        OpenDocumentFile(m_pRecentFiles->Files()[static_cast<std::size_t>(index)]);
}

std::string Application::LastFileFolder() const
{
    // Without a key the folder lasts only as long as this object; with one, the settings are read
    // afresh on each call.
    if (m_strRegistryKey.empty())
        return m_strLastFolder;
    return OpenSettings()->value(kLastFolderKey).toString().toStdString();
}

void Application::SetLastFileFolder(const std::string& folder)
{
    m_strLastFolder = folder;
    if (!m_strRegistryKey.empty())
        OpenSettings()->setValue(kLastFolderKey, QString::fromStdString(folder));
}

void Application::RequestIdleUpdate()
{
    if (m_bIdlePending)
        return;
    m_bIdlePending = true;
    // The zero timer fires once control is back in the event loop, so a burst of events costs a
    // single update. The lambda captures nothing and asks Instance() again, because the
    // application may be gone by then.
    QTimer::singleShot(0, [] {
        Application* application = Instance();
        if (application == nullptr)
            return;
        // Cleared before the update, so that a request made during it schedules another.
        application->m_bIdlePending = false;
        if (application->m_pMainFrame)
            application->m_pMainFrame->UpdateCommandUI();
    });
}

void Application::SaveRecentFiles() const
{
    if (m_pRecentFiles && !m_strRegistryKey.empty())
        m_pRecentFiles->WriteList(*OpenSettings());
}

} // namespace fw
