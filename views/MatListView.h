#pragma once

#include "document/LibraryView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMatCategory;
class CMatData;
class CMatCompareWnd;
class CMatListModel;
class CMaterial;
class CMaterialPage;
class CPropertyChartWnd;
class CUnitSystem;
class QTreeView;

// The right pane of a library window: the materials of the window's
// current category, or a search's or a find's result, in three columns
// sorted by type name (and the eight values when shown). A material is
// opened for editing here (the property sheet) and renamed; the rows chosen
// here are what the document's cut, copy and delete act on.
class CMatListView : public CLibraryView
{
public:
    explicit CMatListView(QWidget* parent = nullptr);
    ~CMatListView() override;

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
    // The category the list shows, or nullptr for a result or nothing.
    CMatCategory* ShownCategory() const { return m_pCategory; }
    // What the list shows, as a chart's title names it: the category's name,
    // "search result" or "find result".
    std::string ShownText() const;

    // The chart window of the list's materials, made on first use and
    // brought to the front; it follows the list from then on.
    CPropertyChartWnd* ShowChart();
    CPropertyChartWnd* Chart() const { return m_pChart.get(); }
    // The compare window of the selected rows' materials (2 to 8), made on
    // first use and brought to the front; nullptr for another number of rows.
    CMatCompareWnd* ShowCompare();
    CMatCompareWnd* Compare() const { return m_pCompare.get(); }

    std::vector<CMaterial*> ChosenMaterials() const override { return GetSelectedMaterials(); }
    bool HasChosenMaterials() const override { return HasSelectedRow(); }
    CMaterial* ClickedMaterial() const override;
    int MaterialCount() const override { return GetItemCount(); }

    // The eight property values beside the three columns (View > Property Columns).
    void ShowPropertyColumns(bool show);
    // Shows the values and headers in the library's unit system as it is now.
    void UnitSystemChanged();

    // The selected rows' materials in row order (for cut, copy and delete).
    std::vector<CMaterial*> GetSelectedMaterials() const;
    bool HasSelectedRow() const;
    // How many rows are selected, counting no further than nAtMost.
    int SelectedCount(int nAtMost) const;
    // Makes these materials' rows the selection, the first of them clicked and shown.
    void SelectMaterials(const std::vector<const CMaterial*>& materials);
    // Makes a material's row the clicked and only selected one, shown; its
    // row, or -1 when the list does not hold it.
    int ClickMaterial(const CMaterial* pMaterial);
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

    // Told each hint the list is told, first (for its frame's own windows).
    std::function<void(const CLibraryHint&)> m_onLibraryHint;

protected:
    void OnLibraryUpdate(const CLibraryHint& hint) override;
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

    bool LoadValues(CMaterial& material) const;
    void ChooseDisplaySystem();
    // Rows of any kind, shown in the library's unit system.
    void ShowRows(std::vector<CMaterial*> rows, bool bResult);
    // Rows that are about to go leave the list; the rest stay.
    void DropRows(const std::vector<CMaterial*>& going);
    // The same rows again, their names and values read anew.
    void RefreshRows();
    void FollowValues(const CLibraryHint& hint);
    void FollowInCompare(const CLibraryHint& hint);
    void TitleChart();
    void TitleCompare();
    int LibrarySystem() const;

    int m_nClickedItem = -1;
    CMatCategory* m_pCategory = nullptr; // the category shown, if any
    std::string m_strResult;             // what a result is, when one is shown
    CUnitSystem* m_pStorageSystem = nullptr;
    CUnitSystem* m_pDisplaySystem = nullptr;
    std::unique_ptr<CMaterialPage> m_pSheet;
    QTreeView* m_pList = nullptr;       // a child of the view
    CMatListModel* m_pModel = nullptr;  // a child of the view
    // A window of its own beside the program's, not one of the view's children.
    std::unique_ptr<CPropertyChartWnd> m_pChart;
    std::unique_ptr<CMatCompareWnd> m_pCompare;  // as the chart
};
