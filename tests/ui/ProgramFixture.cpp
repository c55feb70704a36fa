/*
 * Runs the application inside a test, with settings keys and folders that belong to one fixture
 * object. The constructor fills the places, Start hands them to a new application object, and the
 * destructor removes that object and then the settings files. The other methods put files and
 * settings into the same places, give a time of the current day, or find a view of a document.
 */
#include "ProgramFixture.h"

#include "document/VorlinDoc.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include "framework/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <ctime>

ProgramTest::ProgramTest()
{
    // Settings go to a test folder of the user's, under a key of this test process.
    QStandardPaths::setTestModeEnabled(true);
    // Counts the fixtures of this process, so two tests in process 4711 get the keys "4711-1" and
    // "4711-2".
    static int count = 0;
    const std::string run = std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++count);
    m_places.settingsKey = "Software\\Corvane, Inc.\\Teldane\\Vorlin Test " + run;
    m_places.profileKey = "Software\\Vorlin Test " + run;
    m_places.lockFolder = m_dir.filePath(QStringLiteral("run"));
    m_places.programFolder = m_dir.path().toStdString();
}

ProgramTest::~ProgramTest()
{
    // The application goes first, so that nothing it may still write while closing brings back a
    // removed settings file.
    m_pApp.reset();
    QFile::remove(fw::OpenUserSettings(m_places.settingsKey)->fileName());
    QFile::remove(fw::OpenUserSettings(m_places.profileKey)->fileName());
}

CVorlinApp* ProgramTest::Start(std::vector<std::string> arguments)
{
    m_pApp = std::make_unique<CVorlinApp>(std::move(arguments), m_places);
    // A failed start leaves no application object: the caller gets null and Frame must not be
    // called.
    if (!m_pApp->InitInstance())
        m_pApp.reset();
    return m_pApp.get();
}

CVorlinApp* ProgramTest::StartAndReveal(std::vector<std::string> arguments)
{
    CVorlinApp* app = Start(std::move(arguments));
    // The clock moves on even when Start returned null.
    m_clock.Advance(std::chrono::milliseconds(2000));
    return app;
}

CMainFrame& ProgramTest::Frame() const
{
    return *dynamic_cast<CMainFrame*>(m_pApp->MainFrame());
}

std::string ProgramTest::Folder() const
{
    return m_dir.path().toStdString();
}

std::string ProgramTest::FileIn(const std::string& name, bool create) const
{
    const QString path = m_dir.filePath(QString::fromStdString(name));
    if (create)
    {
        // Missing parent folders are made first, since opening a file does not create them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    return path.toStdString();
}

void ProgramTest::WriteInstallPath(const std::string& value) const
{
    auto settings = fw::OpenUserSettings(m_places.settingsKey);
    settings->setValue(QStringLiteral("InstallPath"), QString::fromStdString(value));
    settings->sync();
}

fw::Clock::TimePoint ProgramTest::Today(int hour, int minute, int second, int millisecond)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies at the new hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(millisecond);
}

namespace
{
// The order of Views() decides which view is first; null if none has the type.
template <class ViewClass>
ViewClass* FirstViewOf(const CVorlinDoc& document)
{
    for (fw::View* view : document.Views())
    {
        if (auto* found = dynamic_cast<ViewClass*>(view))
            return found;
    }
    return nullptr;
}
} // namespace

CMatTreeView* FirstTree(const CVorlinDoc& document)
{
    return FirstViewOf<CMatTreeView>(document);
}

CMatListView* FirstList(const CVorlinDoc& document)
{
    return FirstViewOf<CMatListView>(document);
}
