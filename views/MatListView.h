#pragma once

#include "framework/View.h"

#include <memory>
#include <string>
#include <vector>

class CMatCategory;
class CMatData;
class CMatListModel;
class CMaterial;
class CMaterialPage;
class CMatTreeView;
class CUnitSystem;
class CVorlinDoc;
class QTreeView;

// The right pane of a library window: the materials of the category last
// clicked in the tree, or the sharers of a searched data record, in three
// columns sorted by type name. A material is opened for editing here (the
// property sheet), renamed, and chosen for cut, copy and delete; its other
// commands go to the tree view or the document.
class CMatListView : public fw::View
{
public:
    explicit CMatListView(QWidget* parent = nullptr);
    ~CMatListView() override;

    CVorlinDoc* GetDocument() const;
    // The tree beside this list, in the same window.
    CMatTreeView* GetTreeView() const;

    void OnInitialUpdate() override;
    // The materials of a category; nullptr empties the list.
    void FillList(CMatCategory* pCategory);
    // Every material that shares the record, with its category path.
    void FillSearchResult(CMatData* pData);
    // The materials a search found by part of their type names, with their paths.
    void FillSearchResult(std::vector<CMaterial*> materials);
    // The materials a find turned up, with their category paths.
    void FillFindResult(std::vector<CMaterial*> rows);
    void DeleteAllItems();

    // The eight property values beside the three columns (View > Property Columns).
    void ShowPropertyColumns(bool show);
    // Shows the values and headers in the library's unit system as it is now.
    void UnitSystemChanged();

    // The selected rows' materials in row order (for cut, copy and delete).
    std::vector<CMaterial*> GetSelectedMaterials() const;
    bool HasSelectedRow() const;
    // Makes a material's row the clicked and only selected one, shown; its
    // row, or -1 when the list does not hold it.
    int ClickMaterial(const CMaterial* pMaterial);
    // The tree view's search, offering the type name of the clicked row.
    void SearchClickedMaterial();
    // The property sheet of the clicked row's material.
    void EditMaterial();
    // A new type name or description for the clicked row's material.
    void RenameMaterial();

    // The list control, its rows and the clicked row (for the frame and tests).
    QTreeView* ListCtrl() const { return m_pList; }
    const CMatListModel& Model() const { return *m_pModel; }
    int GetItemCount() const;
    std::string GetItemText(int row, int column) const;
    int ClickedItem() const { return m_nClickedItem; }
    CMaterialPage& Sheet() const { return *m_pSheet; }
    // Where a popup menu opens for a row (its left edge, just below it).
    QPoint MenuPointOf(int row) const;

protected:
    void OnLButtonDown(const QPoint& point) override;
    void OnRButtonDown(const QPoint& point) override;
    bool OnLButtonDblClk(const QPoint& point) override;
    void OnContextMenuKey() override;
    bool OnControlKey(QKeyEvent& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCommands();
    int HitTest(const QPoint& point) const;
    void ShowRowMenu(const QPoint& viewportPoint);
    void ShowBackgroundMenu(const QPoint& viewportPoint);
    void OnHeaderClicked(int column);
    // The whole text of a cell that is cut short, as a tooltip.
    bool ShowCellTip(const QPoint& viewportPoint, const QPoint& globalPoint) const;
    void FitPropertyColumns();
    const char* DataFileOf() const;

    CMaterial* ClickedMaterial() const;
    void SetChanged() const;
    bool LoadValues(CMaterial& material) const;
    void ChooseDisplaySystem();

    int m_nClickedItem = -1;
    CUnitSystem* m_pStorageSystem = nullptr;
    CUnitSystem* m_pDisplaySystem = nullptr;
    std::unique_ptr<CMaterialPage> m_pSheet;
    QTreeView* m_pList = nullptr;       // a child of the view
    CMatListModel* m_pModel = nullptr;  // a child of the view
};
