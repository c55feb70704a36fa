#pragma once

#include "framework/View.h"
#include "dialogs/UnitSystemDlg.h"

#include <QIcon>

#include <string>

class CMatCategory;
class CMatDatabase;
class CMatListView;
class CVorlinDoc;
class QTreeWidget;
class QTreeWidgetItem;

// The left pane of a library window: the category tree of the document's
// database and the current category, the one last clicked. It owns the
// category commands, adding a material, the material search and the unit
// system choice; the list view and the document pass theirs here.
class CMatTreeView : public fw::View
{
public:
    explicit CMatTreeView(QWidget* parent = nullptr);
    ~CMatTreeView() override;

    CVorlinDoc* GetDocument() const;
    // The list beside this tree, in the same window.
    CMatListView* GetListView() const;

    void OnInitialUpdate() override;
    // Rebuilds the whole tree from the database, every item expanded and
    // siblings in the tree's order; the root becomes current.
    void FillTree(CMatDatabase* pDatabase);
    void DeleteAllItems();
    // The root category of the document's database only, as a new window shows it.
    void ShowRootOnly();

    void OnAddMaterial();
    // Lists the sharers of the data record of the type name the user enters.
    void SearchMaterial(const std::string& initialText);
    void ChooseUnitSystem();
    // Highlights a category's item (a search result's row was clicked); the
    // current category stays.
    void MarkCategory(const CMatCategory* pCategory);

    // The tree control, its items and the current one (for the frame and tests).
    QTreeWidget* TreeCtrl() const { return m_pTree; }
    QTreeWidgetItem* RootItem() const { return m_hRootItem; }
    QTreeWidgetItem* CurrentItem() const { return m_hCurrentItem; }
    static CMatCategory* CategoryOf(const QTreeWidgetItem* item);
    // Where a popup menu opens for an item (the item's left edge, just below it).
    QPoint MenuPointOf(const QTreeWidgetItem* item) const;

protected:
    void OnLButtonDown(const QPoint& point) override;
    void OnRButtonDown(const QPoint& point) override;
    void OnContextMenuKey() override;

private:
    void AddCommands();
    QTreeWidgetItem* HitTest(const QPoint& point) const;
    void MakeCurrent(QTreeWidgetItem* item);
    void ShowItemMenu(const QPoint& viewportPoint);
    void ShowDatabaseMenu(const QPoint& viewportPoint);

    void OnInsertCategory();
    void OnRenameCategory();
    void OnDeleteCategories();
    void OnPrint(bool preview);

    QTreeWidgetItem* NewItem(CMatCategory* pCategory, const QIcon& icon) const;
    void InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item);
    // Widens the column for a row that was added or renamed: no name is cut short.
    void FitColumn(const QTreeWidgetItem* changed);
    int IndentOf(int depth) const;
    int RowOverhead() const;
    void EmptyList() const;
    void SetChanged() const;

    QTreeWidget* m_pTree = nullptr; // a child of the view
    QTreeWidgetItem* m_hRootItem = nullptr;
    QTreeWidgetItem* m_hCurrentItem = nullptr;
    CUnitSystemDlg m_dlgUnitSystem;
    // Image 0 (closed folder) normally, image 1 (open folder) when selected.
    QIcon m_folderIcons;
    // Image 0 whether selected or not.
    QIcon m_closedIcon;
};
