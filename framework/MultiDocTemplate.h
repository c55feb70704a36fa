#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace fw
{

class ChildFrame;
class Document;
class View;

// Makes documents of one kind with their child frames and first views, and
// owns the documents it made. Its resource id names the menu and the icon
// of its windows and the string of its document texts:
// "window title\ndocument name\nnew-file name\nfilter name\nfilter
// extension\nregistry type id\nregistry type name".
class MultiDocTemplate
{
public:
    enum DocString
    {
        WindowTitle,
        DocName,
        FileNewName,
        FilterName,
        FilterExt,
        RegFileTypeId,
        RegFileTypeName,
    };

    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<std::unique_ptr<ChildFrame>()>;
    using ViewFactory = std::function<View*(QWidget* parent)>;

    MultiDocTemplate(int resourceId, DocumentFactory newDocument, FrameFactory newFrame, ViewFactory newView);
    ~MultiDocTemplate();
    MultiDocTemplate(const MultiDocTemplate&) = delete;
    MultiDocTemplate& operator=(const MultiDocTemplate&) = delete;

    int ResourceId() const { return m_nResourceId; }
    std::string GetDocString(DocString index) const;

    // An empty path makes a new document titled by the document name and a
    // running number. Otherwise the document already open for that file (the
    // same file however its path is spelled) comes to the front, or a new
    // one opens it. nullptr when the document or its window refuses.
    Document* OpenDocumentFile(const std::string& path);
    // The open document of that file; nullptr when none.
    Document* FindOpenDocument(const std::string& path) const;

    // Another window with its own views on the document; nullptr on failure.
    ChildFrame* CreateNewFrame(Document& document);

    const std::vector<std::unique_ptr<Document>>& Documents() const { return m_documents; }
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    friend class Document;
    void RemoveDocument(Document* document);
    Document* AddDocument(std::unique_ptr<Document> document);

    int m_nResourceId;
    DocumentFactory m_newDocument;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    std::vector<std::unique_ptr<Document>> m_documents;
    int m_nUntitledCount = 0;
};

// True when both paths name one file: the same file on disk (however the
// path is spelled: relative, with "..", through a link), or, for a file
// that does not exist, the same absolute path.
bool IsSameFile(const std::string& first, const std::string& second);

} // namespace fw
