#pragma once

#include "framework/CommandTarget.h"

#include <string>
#include <vector>

namespace fw
{

class ChildFrame;
class MultiDocTemplate;
class UpdateHint;
class View;

// One open document: its title, its path and its views in the order they
// were created. The template that made it owns it; it goes away when its
// last view closes or when it is closed as a whole.
class Document : public CommandTarget
{
public:
    Document();
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const std::vector<View*>& Views() const { return m_views; }
    void AddView(View& view);
    void RemoveView(View* view);
    // The frames that show the document, in the order of their first views.
    std::vector<ChildFrame*> Frames() const;
    // The frame of the document that is active in the main frame; its first
    // frame when another document's is active; nullptr without a frame.
    ChildFrame* ActiveFrame() const;

    // Tells every view but the sender (nullptr: every view) what changed.
    void UpdateAllViews(View* sender, const UpdateHint& hint);

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(std::string title);
    // The title as the document's windows show it; a document adds its marks
    // (changed, read-only) here, and calls UpdateFrameTitles when they change.
    virtual std::string GetDisplayTitle() const { return m_strTitle; }
    void UpdateFrameTitles() const;
    const std::string& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name; the path may join the recent-file list.
    void SetPathName(const std::string& path, bool addToRecentFiles = true);

    MultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }

    // A new, empty document; false refuses it.
    virtual bool OnNewDocument();
    // The document for a file; false refuses it.
    virtual bool OnOpenDocument(const std::string& path);
    // Asked before the document closes; false keeps it open.
    virtual bool SaveModified();
    // A close that SaveModified agreed to did not happen after all (another
    // document refused the application's exit).
    virtual void OnCloseAbandoned();
    // Closes every window of the document, then the document itself (which
    // is deleted when its template owns it).
    virtual void OnCloseDocument();

private:
    friend class MultiDocTemplate;

    std::vector<View*> m_views;
    std::string m_strTitle;
    std::string m_strPathName;
    MultiDocTemplate* m_pTemplate = nullptr;
    bool m_bClosing = false;
};

} // namespace fw
