/*
 * Keeps the link between a document and its views in step from both ends, and works out the frames
 * from the views each time instead of storing them. Closing can start from either side: the last
 * view to leave closes a document that has a template, and OnCloseDocument destroys the frames,
 * whose views may leave in turn. The m_bClosing flag, shared by both paths, keeps them from
 * starting each other again. The close may delete the object, so nothing may touch it afterwards.
 */
#include "framework/Document.h"

#include "framework/Application.h"
#include "framework/ChildFrame.h"
#include "framework/MdiFrame.h"
#include "framework/MultiDocTemplate.h"
#include "framework/StandardIds.h"
#include "framework/View.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace fw
{

Document::Document()
{
    // File Close asks first; the close may delete this document.
    Commands().Add(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
}

Document::~Document()
{
    // Views can outlive the document, so none may keep a pointer to it.
    for (View* view : m_views)
        view->m_pDocument = nullptr;
}

void Document::AddView(View& view)
{
    if (view.m_pDocument == this)
        return;
    if (view.m_pDocument != nullptr)
        view.m_pDocument->RemoveView(&view);
    m_views.push_back(&view);
    view.m_pDocument = this;
}

void Document::RemoveView(View* view)
{
    if (view == nullptr || view->m_pDocument != this)
        return;
    std::erase(m_views, view);
    view->m_pDocument = nullptr;
    // While OnCloseDocument runs, departing views neither start a second close nor renumber
    // titles. Without a template the document stays open with no views.
    if (m_views.empty() && !m_bClosing && m_pTemplate != nullptr)
        OnCloseDocument();
    else if (!m_bClosing)
        UpdateFrameTitles();
}

std::vector<ChildFrame*> Document::Frames() const
{
    std::vector<ChildFrame*> frames;
    for (View* view : m_views)
    {
        ChildFrame* frame = view->GetParentFrame();
        // A frame with several views counts once, at the place of its first view.
        if (frame != nullptr && std::ranges::find(frames, frame) == frames.end())
            frames.push_back(frame);
    }
    return frames;
}

ChildFrame* Document::ActiveFrame() const
{
    const std::vector<ChildFrame*> frames = Frames();
    const MdiFrame* main = Application::Instance() != nullptr ? Application::Instance()->MainFrame() : nullptr;
    ChildFrame* active = main != nullptr ? main->ActiveChildFrame() : nullptr;
    if (active != nullptr && std::ranges::find(frames, active) != frames.end())
        return active;
    return frames.empty() ? nullptr : frames.front();
}

void Document::UpdateAllViews(View* sender, const UpdateHint& hint)
{
    // A view may close while it is told; the others are still told.
    const std::vector<View*> views = m_views;
    for (View* view : views)
    {
        if (view != sender && std::ranges::find(m_views, view) != m_views.end())
            view->OnUpdate(sender, hint);
    }
}

void Document::SetTitle(std::string title)
{
    m_strTitle = std::move(title);
    UpdateFrameTitles();
}

void Document::SetPathName(const std::string& path, bool addToRecentFiles)
{
    const QFileInfo file(QString::fromStdString(path));
    m_strPathName = QDir::toNativeSeparators(QDir::cleanPath(file.absoluteFilePath())).toStdString();
    SetTitle(file.fileName().toStdString());
    if (addToRecentFiles && Application::Instance() != nullptr)
        Application::Instance()->AddToRecentFileList(m_strPathName);
}

bool Document::OnNewDocument()
{
    return true;
}

bool Document::OnOpenDocument(const std::string&)
{
    return true;
}

bool Document::SaveModified()
{
    return true;
}

void Document::OnCloseAbandoned()
{
}

void Document::OnCloseDocument()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Frames() returns a separate list, so views that leave m_views during the loop do not disturb
    // it.
    for (ChildFrame* frame : Frames())
        frame->DestroyFrame();
    if (m_pTemplate != nullptr)
        m_pTemplate->RemoveDocument(this); // deletes this document
    else
        m_bClosing = false;
}

void Document::UpdateFrameTitles() const
{
    const std::vector<ChildFrame*> frames = Frames();
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        // Several windows of one document are told apart by their number.
        std::string title = GetDisplayTitle();
        // With two frames the title "a.idx" becomes "a.idx:1" and "a.idx:2"; a single frame shows
        // it without a number.
        if (frames.size() > 1)
            title += ":" + std::to_string(i + 1);
        frames[i]->SetFrameTitle(title);
    }
}

} // namespace fw
