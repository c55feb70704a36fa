#pragma once

#include "framework/ChildFrame.h"

#include <memory>
#include <string>

class CLibraryCompareWnd;
class CLibrarySnapshot;
class CLibraryHint;
class CMaterial;
class CMatListView;
class CVorlinDoc;
class QSplitter;

// A library window: a splitter with the category tree on the left and the
// material list on the right, the tree active. The window's property chart
// is its command: it charts the window's list, whichever pane is active.
// So are File > "Compare with..." and "Compare with Server...": a window of
// what changed from another library file, or from a library's latest
// version on a server, to this one, kept up to date as the library changes.
class CChildFrame : public fw::ChildFrame
{
public:
    static constexpr int TREE_PANE_WIDTH = 150;

    CChildFrame();
    ~CChildFrame() override;

    bool OnCreateClient(fw::CreateContext& context) override;

    QSplitter* Splitter() const { return m_wndSplitter; }
    CMatListView* ListView() const { return m_pList; }
    CLibraryCompareWnd* LibraryCompare() const { return m_pLibraryCompare.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CVorlinDoc* Library() const;
    void CompareWithFile();
    void CompareWithServer();
    // Opens (or brings back) the window of what changed from oldLibrary.
    void ShowLibraryCompare(CLibrarySnapshot oldLibrary, std::string strOldName);
    // Lists the changes again; false (the window closed) when the library cannot be read.
    bool CompareAgain();
    void FollowInLibraryCompare(const CLibraryHint& hint);
    void ShowMaterial(const CMaterial* pMaterial);

    QSplitter* m_wndSplitter = nullptr; // a child of the frame
    CMatListView* m_pList = nullptr;    // a child of the splitter
    bool m_bPlaced = false;
    std::unique_ptr<CLibraryCompareWnd> m_pLibraryCompare;  // a window of its own
    bool m_bCompareDue = false;  // a comparison again is on its way
};
