/*
 * Opens, finds, saves and closes the documents of one kind, which m_documents owns. Opening a file
 * that is not yet open puts the document in that list first, then builds its frame, then loads it
 * or starts it empty, and only then initialises the views and activates the frame. Raw pointers
 * given to callers hold until RemoveDocument destroys the document. A frame needs an Application
 * with a main frame; without one a new document is dropped again and the caller gets nullptr.
 */
#include "framework/MultiDocTemplate.h"

#include "framework/Application.h"
#include "framework/ChildFrame.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/MdiFrame.h"
#include "framework/ResourceModule.h"
#include "framework/View.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace fw
{
namespace
{

QString AbsoluteClean(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
}

// Paths are UTF-8 throughout the program.
std::filesystem::path FileSystemPath(const std::string& path)
{
    // A char8_t string makes the path constructor decode UTF-8; plain char would be read in the
    // platform's narrow encoding, which on Windows need not be UTF-8.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

} // namespace

bool IsSameFile(const std::string& first, const std::string& second)
{
    // The error_code overloads report failure without throwing. A path that cannot be examined
    // counts as not existing and falls through to the text comparison.
    std::error_code error;
    const std::filesystem::path a = FileSystemPath(first);
    const std::filesystem::path b = FileSystemPath(second);
    if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error))
        return std::filesystem::equivalent(a, b, error);
    // This comparison is textual: "data/../a.txt" and "a.txt" give the same absolute path, but
    // links are not followed.
    const QString left = AbsoluteClean(first);
    const QString right = AbsoluteClean(second);
#ifdef _WIN32
    return left.compare(right, Qt::CaseInsensitive) == 0;
#else
    return left == right;
#endif
}

MultiDocTemplate::MultiDocTemplate(int resourceId, DocumentFactory newDocument, FrameFactory newFrame,
                                   ViewFactory newView)
    : m_nResourceId(resourceId), m_newDocument(std::move(newDocument)), m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView))
{
}

MultiDocTemplate::~MultiDocTemplate()
{
    // Closing runs here, in the destructor's body, because OnCloseDocument needs the template and
    // its list still whole.
    CloseAllDocuments();
}

std::string MultiDocTemplate::GetDocString(DocString index) const
{
    const std::string strings = ResourceModule::LoadText(m_nResourceId);
    std::size_t begin = 0;
    // For "Chart\nSheet\nNew" and DocName (1), the first newline is at 5, so begin becomes 6 and
    // the next newline at 11 gives a length of 5: "Sheet". In the last field find returns npos,
    // and substr cuts the oversized length at the end of the text. Too few fields give an empty
    // string.
    for (int i = 0; i < index; ++i)
    {
        begin = strings.find('\n', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    return strings.substr(begin, strings.find('\n', begin) - begin);
}

Document* MultiDocTemplate::OpenDocumentFile(const std::string& path)
{
    if (!path.empty())
    {
        if (Document* open = FindOpenDocument(path))
        {
            const std::vector<ChildFrame*> frames = open->Frames();
            if (!frames.empty() && Application::Instance() != nullptr && Application::Instance()->MainFrame())
                Application::Instance()->MainFrame()->ActivateChildFrame(*frames.front());
            return open;
        }
    }

    Document* document = AddDocument(m_newDocument());
    if (document == nullptr)
        return nullptr;
    ChildFrame* frame = CreateNewFrame(*document);
    if (frame == nullptr)
    {
        RemoveDocument(document);
        return nullptr;
    }
    if (path.empty())
    {
        // The counter rises before use, so the first title ends in 1. A document that then refuses
        // has still used up its number.
        document->SetTitle(GetDocString(DocName) + std::to_string(++m_nUntitledCount));
        if (!document->OnNewDocument())
        {
            frame->DestroyFrame();
            return nullptr;
        }
    }
    else
    {
        if (!document->OnOpenDocument(path))
        {
            frame->DestroyFrame();
            return nullptr;
        }
        document->SetPathName(path);
    }
    // The views are initialised after loading, so that they find the document's content and path
    // in place.
    for (View* view : document->Views())
        view->OnInitialUpdate();
    if (Application::Instance() != nullptr && Application::Instance()->MainFrame())
        Application::Instance()->MainFrame()->ActivateChildFrame(*frame);
    return document;
}

Document* MultiDocTemplate::FindOpenDocument(const std::string& path) const
{
    for (const auto& document : m_documents)
    {
        // An untitled document has an empty path and stands for no file, so it is passed over.
        if (!document->GetPathName().empty() && IsSameFile(document->GetPathName(), path))
            return document.get();
    }
    return nullptr;
}

ChildFrame* MultiDocTemplate::CreateNewFrame(Document& document)
{
    Application* application = Application::Instance();
    MdiFrame* mainFrame = application != nullptr ? application->MainFrame() : nullptr;
    if (!m_newFrame || mainFrame == nullptr)
        return nullptr;
    std::unique_ptr<ChildFrame> frame = m_newFrame();
    if (!frame)
        return nullptr;
    CreateContext context{&document, m_newView, this};
    const bool created = frame->OnCreateClient(context);
    // The main frame takes the frame over even when its client could not be created, so a failed
    // frame is taken down by DestroyFrame like any other.
    ChildFrame* added = mainFrame->AddChildFrame(std::move(frame), m_nResourceId);
    if (!created)
    {
        added->DestroyFrame();
        return nullptr;
    }
    document.UpdateFrameTitles();
    return added;
}

bool MultiDocTemplate::SaveAllModified()
{
    // The search stops at the first document that refuses. If the second of three refuses, the
    // third is not asked and only the first, which had agreed, is told that the closing was
    // abandoned.
    const auto refusing =
        std::ranges::find_if(m_documents, [](const auto& document) { return !document->SaveModified(); });
    if (refusing == m_documents.end())
        return true;
    for (auto agreed = m_documents.begin(); agreed != refusing; ++agreed)
        (*agreed)->OnCloseAbandoned();
    return false;
}

void MultiDocTemplate::CloseAllDocuments()
{
    // Each OnCloseDocument must take its document out of m_documents, or this loop would not end.
    // The last element is fetched anew on each pass because the list changes underneath.
    while (!m_documents.empty())
        m_documents.back()->OnCloseDocument();
}

void MultiDocTemplate::RemoveDocument(Document* document)
{
    // Only addresses are compared, so a pointer to a document already removed is ignored without
    // being dereferenced.
    const auto found = std::ranges::find_if(m_documents, [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end())
        return;
    // The document leaves the list before it is destroyed at the end of the scope, so its
    // destructor does not run in the middle of the erase.
    std::unique_ptr<Document> removed = std::move(*found);
    m_documents.erase(found);
}

Document* MultiDocTemplate::AddDocument(std::unique_ptr<Document> document)
{
    if (!document)
        return nullptr;
    document->m_pTemplate = this;
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

} // namespace fw
