#pragma once

#include "document/LibraryView.h"

#include <QIcon>

#include <string>

class CMatCategory;
class CMatDatabase;
class QTreeWidget;
class QTreeWidgetItem;

// The left pane of a library window: the category tree of the document's
// database and the window's current category, the one the tree highlights
// (last clicked, or reached with the keys). Choosing one tells the window,
// whose list then shows it; the category commands are the document's.
class CMatTreeView : public CLibraryView
{
public:
    explicit CMatTreeView(QWidget* parent = nullptr);
    ~CMatTreeView() override;

    // Every window shows the whole tree from its first showing on.
    void OnInitialUpdate() override;
    // Rebuilds the whole tree from the database, every item expanded and
    // siblings in the tree's order; the root becomes current.
    void FillTree(CMatDatabase* pDatabase);
    void DeleteAllItems();

    // Highlights a category's item (a search result's row was clicked); the
    // current category stays.
    void MarkCategory(const CMatCategory* pCategory);

    CMatCategory* ChosenCategory() const override;

    // The tree control, its items and the current one (for the frame and tests).
    QTreeWidget* TreeCtrl() const { return m_pTree; }
    QTreeWidgetItem* RootItem() const { return m_hRootItem; }
    QTreeWidgetItem* CurrentItem() const { return m_hCurrentItem; }
    static CMatCategory* CategoryOf(const QTreeWidgetItem* item);
    // Where a popup menu opens for an item (the item's left edge, just below it).
    QPoint MenuPointOf(const QTreeWidgetItem* item) const;

protected:
    void OnLibraryUpdate(const CLibraryHint& hint) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnRButtonDown(const QPoint& point) override;
    void OnContextMenuKey() override;

private:
    QTreeWidgetItem* HitTest(const QPoint& point) const;
    // The item becomes current and highlighted, and the window's list shows it.
    void MakeCurrent(QTreeWidgetItem* item);
    // Highlights an item without telling anyone.
    void Highlight(QTreeWidgetItem* item);
    void ShowItemMenu(const QPoint& viewportPoint);
    void ShowDatabaseMenu(const QPoint& viewportPoint);

    QTreeWidgetItem* ItemOf(const CMatCategory* pCategory) const;
    void AddItem(CMatCategory* pCategory);
    void RenameItem(const CMatCategory* pCategory);
    void RemoveItem(const CMatCategory* pCategory);

    QTreeWidgetItem* NewItem(CMatCategory* pCategory, const QIcon& icon) const;
    void InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item);
    // Widens the column for a row that was added or renamed: no name is cut short.
    void FitColumn(const QTreeWidgetItem* changed);
    int IndentOf(int depth) const;
    int RowOverhead() const;

    QTreeWidget* m_pTree = nullptr; // a child of the view
    QTreeWidgetItem* m_hRootItem = nullptr;
    QTreeWidgetItem* m_hCurrentItem = nullptr;
    bool m_bQuiet = false; // the highlight moves without choosing a category
    // Image 0 (closed folder) normally, image 1 (open folder) when selected.
    QIcon m_folderIcons;
    // Image 0 whether selected or not.
    QIcon m_closedIcon;
};
