#pragma once

#include "framework/ChildFrame.h"

class CMatListView;
class QSplitter;

// A library window: a splitter with the category tree on the left and the
// material list on the right, the tree active. The window's property chart
// is its command: it charts the window's list, whichever pane is active.
class CChildFrame : public fw::ChildFrame
{
public:
    static constexpr int TREE_PANE_WIDTH = 150;

    CChildFrame();

    bool OnCreateClient(fw::CreateContext& context) override;

    QSplitter* Splitter() const { return m_wndSplitter; }
    CMatListView* ListView() const { return m_pList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSplitter* m_wndSplitter = nullptr; // a child of the frame
    CMatListView* m_pList = nullptr;    // a child of the splitter
    bool m_bPlaced = false;
};
