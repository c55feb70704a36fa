/*
 * Shows the materials of a category or of a search in a list, and lets the user sort, select,
 * edit, rename, chart and compare them. Library hints enter through OnLibraryUpdate, which refills
 * the list through ShowRows or takes rows out through DropRows. m_pCategory is set while a
 * category is listed; for a result it is null and m_strResult names the list. Mouse and keyboard
 * handlers set m_nClickedItem, a row number, before a command reads it through ClickedMaterial.
 * The chart follows the model's reset signal, while the compare window is kept up to date by
 * FollowInCompare.
 */
#include "views/MatListView.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/LibraryHint.h"
#include "document/LibraryServices.h"
#include "document/VorlinDoc.h"
#include "framework/BitmapLoader.h"
#include "framework/CommandTable.h"
#include "framework/MessageBox.h"
#include "framework/PopupMenu.h"
#include "res/ListViewMessages.h"
#include "res/PopupMenus.h"
#include "res/ResourceIds.h"
#include "res/SelectionMessages.h"
#include "sheet/MaterialPage.h"
#include "selection/MaterialComparison.h"
#include "views/MatCompareWnd.h"
#include "views/MatListModel.h"
#include "views/PropertyChartWnd.h"
#include "dialogs/MatTypeDlg.h"
#include "dialogs/ShortcutRenameDlg.h"

#include <QBitmap>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstring>
#include <unordered_set>

namespace
{

QIcon MaterialIcon()
{
    QPixmap picture = fw::LoadPicture(IDB_MATERIAL);
    // A picture that did not load has no mask to make; the icon is then simply empty.
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(Qt::white)); // white is the mask colour
    return QIcon(picture);
}

} // namespace

CMatListView::CMatListView(QWidget* parent)
    : CLibraryView(parent),
      m_pSheet(std::make_unique<CMaterialPage>(msg::SHEET_CAPTION, this, 0)),
      m_pList(new QTreeView(this)),
      m_pModel(new CMatListModel(this))
{
    m_pModel->SetIcon(MaterialIcon());
    m_pList->setModel(m_pModel);
    // A report: rows with columns, no tree lines; every row one line high,
    // which lets the control lay out a list of any length at once.
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setIconSize(QSize(16, 16));
    // Rows are in the type names' order until a header is clicked; then in
    // that column's order, kept for the window.
    m_pList->setSortingEnabled(false);
    QHeaderView* header = m_pList->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pList->setColumnWidth(0, 150);
    m_pList->setColumnWidth(1, 250);
    m_pList->setColumnWidth(2, 150);
    WatchControl(m_pList);
    AddCommands();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
}

// Defined where the sheet, chart and compare classes are complete, as deleting them through
// unique_ptr requires.
CMatListView::~CMatListView() = default;

void CMatListView::OnInitialUpdate()
{
    fw::View::OnInitialUpdate();
    // No row is clicked yet; ClickedMaterial gives null for -1.
    m_nClickedItem = -1;
    if (const CLibraryServices* services = Services())
        ShowPropertyColumns(services->PropertyColumnsShown());
}

// ---------------------------------------------------------------- filling

void CMatListView::FillList(CMatCategory* pCategory)
{
    std::vector<CMaterial*> rows;
    for (CMaterial* material = pCategory != nullptr ? pCategory->m_pFirstMaterial : nullptr; material != nullptr;
         material = material->m_pNext)
        rows.push_back(material);
    // Set before ShowRows, which titles the chart from m_pCategory and m_strResult.
    m_pCategory = pCategory;
    m_strResult.clear();
    ShowRows(std::move(rows), false);
}

void CMatListView::FillSearchResult(CMatData* pData)
{
    // Lists each material that shares the record, following its chain of sharers; a null record
    // gives an empty result.
    std::vector<CMaterial*> rows;
    for (CMaterial* material = pData != nullptr ? pData->GetFirst() : nullptr; material != nullptr;
         material = material->GetNextShared())
        rows.push_back(material);
    FillSearchResult(std::move(rows));
}

void CMatListView::FillSearchResult(std::vector<CMaterial*> materials)
{
    // A null category marks the list as a result, so RefreshRows takes its rows from the model
    // instead of walking a category.
    m_pCategory = nullptr;
    m_strResult = msg::SEARCH_RESULT;
    ShowRows(std::move(materials), true);
}

void CMatListView::FillFindResult(std::vector<CMaterial*> rows)
{
    m_pCategory = nullptr;
    m_strResult = msg::FIND_RESULT;
    ShowRows(std::move(rows), true);
}

void CMatListView::ShowRows(std::vector<CMaterial*> rows, bool bResult)
{
    // Every kind of list shows its values and headers in the library's units.
    if (GetDocument() != nullptr)
        ChooseDisplaySystem();
    // SetUnitSystems has to stay on the left: it must run even when the property columns are
    // hidden, and && would skip it the other way round.
    if (m_pModel->SetUnitSystems(m_pStorageSystem, m_pDisplaySystem) && m_pModel->PropertyColumnsShown())
        FitPropertyColumns(); // the headers name other units
    // The reset inside SetRows is also what makes an open chart take over the new rows.
    m_pModel->SetRows(std::move(rows), bResult ? CMatListModel::Kind::Search : CMatListModel::Kind::Category,
                      DataFileOf());
    TitleChart();
}

std::string CMatListView::ShownText() const
{
    if (m_pCategory != nullptr)
        return m_pCategory->GetName();
    return m_strResult;
}

void CMatListView::DropRows(const std::vector<CMaterial*>& going)
{
    // Rows that go are compared by address only; the names read while sorting again belong to the
    // rows that stay.
    const std::unordered_set<const CMaterial*> gone(going.begin(), going.end());
    std::vector<CMaterial*> kept;
    bool dropped = false;
    for (int row = 0, count = m_pModel->Count(); row < count; ++row)
    {
        CMaterial* material = m_pModel->MaterialAt(row);
        if (gone.contains(material))
            dropped = true;
        else
            kept.push_back(material);
    }
    // Done only when a listed row goes, because resetting the model loses the selection. The kind
    // is passed on, so a result remains a result.
    if (dropped)
        m_pModel->SetRows(std::move(kept), m_pModel->GetKind(), DataFileOf());
}

void CMatListView::RefreshRows()
{
    if (m_pCategory != nullptr)
    {
        FillList(m_pCategory); // a new type name may take its row elsewhere
        return;
    }
    // Copied out before ShowRows, which replaces the rows in the model.
    std::vector<CMaterial*> rows;
    for (int row = 0, count = m_pModel->Count(); row < count; ++row)
        rows.push_back(m_pModel->MaterialAt(row));
    ShowRows(std::move(rows), m_pModel->GetKind() == CMatListModel::Kind::Search);
}

void CMatListView::FollowValues(const CLibraryHint& hint)
{
    // A record's values and name are every sharer's.
    std::unordered_set<const CMatData*> records;
    // Compared by record and not by material: an edit made through one material also shows in the
    // rows of others that share its record.
    for (const CMaterial* material : hint.m_materials)
        records.insert(material->GetShared());
    for (int row = 0, count = m_pModel->Count(); row < count; ++row)
    {
        const CMaterial* material = m_pModel->MaterialAt(row);
        if (material != nullptr && records.contains(material->GetShared()))
        {
            // Refreshes the whole list, so the first match is enough.
            RefreshRows();
            return;
        }
    }
}

namespace
{
// A category counts as within itself. A null category is within nothing, which is the case for
// m_pCategory while a result is shown.
bool IsWithin(const CMatCategory* pCategory, const CMatCategory* pTop)
{
    for (; pCategory != nullptr; pCategory = pCategory->GetParent())
    {
        if (pCategory == pTop)
            return true;
    }
    return false;
}
} // namespace

void CMatListView::OnLibraryUpdate(const CLibraryHint& hint)
{
    // Called for each hint, before this view acts on it.
    if (m_onLibraryHint)
        m_onLibraryHint(hint);
    // Runs before the list changes. Both read the materials named by a removal hint, so that hint
    // has to come while they still exist.
    FollowInCompare(hint);
    switch (hint.m_kind)
    {
    case CLibraryHint::Kind::LibraryLoaded:
        m_pCategory = nullptr;
        m_strResult.clear();
        DeleteAllItems();
        break;
    case CLibraryHint::Kind::CategoryChosen:
        FillList(hint.m_pCategory);
        break;
    case CLibraryHint::Kind::ResultFound:
        // The two kinds of result differ only in the text that names them.
        hint.m_bFindResult ? FillFindResult(hint.m_materials) : FillSearchResult(hint.m_materials);
        break;
    case CLibraryHint::Kind::CategoryRemoving:
        // The listed category goes, itself or with one of its parents, so the whole list is
        // emptied. Otherwise only a result can have rows in the removed branch, and those rows
        // alone are dropped.
        if (IsWithin(m_pCategory, hint.m_pCategory))
        {
            m_pCategory = nullptr;
            DeleteAllItems();
        }
        else
        {
            std::vector<CMaterial*> going;
            for (int row = 0, count = m_pModel->Count(); row < count; ++row)
            {
                if (IsWithin(m_pModel->MaterialAt(row)->GetCategory(), hint.m_pCategory))
                    going.push_back(m_pModel->MaterialAt(row));
            }
            DropRows(going);
        }
        break;
    case CLibraryHint::Kind::CategoryRenamed:
        // The chart's title carries the category's name.
        TitleChart();
        if (m_pCategory == nullptr)
            RefreshRows(); // the paths name the category
        break;
    case CLibraryHint::Kind::MaterialsRemoving:
        DropRows(hint.m_materials);
        break;
    case CLibraryHint::Kind::MaterialsChanged:
        // The null test keeps a result from matching a hint that names no category.
        if (m_pCategory != nullptr && m_pCategory == hint.m_pCategory)
            FillList(m_pCategory);
        break;
    case CLibraryHint::Kind::ValuesChanged:
        FollowValues(hint);
        break;
    case CLibraryHint::Kind::UnitSystemChanged:
        UnitSystemChanged();
        break;
    case CLibraryHint::Kind::Closing:
        // Both windows are created without a parent, so no parent widget deletes them; this view
        // does it when the library closes.
        m_pChart.reset();
        m_pCompare.reset();
        break;
    default:
        break;
    }
}

CPropertyChartWnd* CMatListView::ShowChart()
{
    if (!m_pChart)
    {
        // Made and connected once; later calls only bring the existing window to the front.
        m_pChart = std::make_unique<CPropertyChartWnd>();
        CPropertyChartWnd* chart = m_pChart.get();
        // Gives the chart the rows in their shown order along with the data file and the unit
        // system, or an empty name and 0 without a database.
        const auto follow = [this, chart] {
            const CVorlinDoc* document = GetDocument();
            const CMatDatabase* database = document != nullptr ? document->GetDatabase() : nullptr;
            std::vector<const CMaterial*> rows;
            for (int row = 0, count = m_pModel->Count(); row < count; ++row)
                rows.push_back(m_pModel->MaterialAt(row));
            chart->SetMaterials(std::move(rows), database != nullptr ? database->GetDataFile() : "",
                                database != nullptr ? database->GetUnitSystem() : 0);
        };
        // With the chart as context object, Qt drops the connection when the chart is deleted, so
        // the captured pointer is not used after that.
        connect(m_pModel, &QAbstractItemModel::modelReset, chart, follow);
        chart->m_onClicked = [this](const CMaterial* material) { ClickMaterial(material); };
        chart->m_onDoubleClicked = [this](const CMaterial* material) {
            // When the material is not listed, ClickMaterial changes nothing, and EditMaterial
            // would open the row clicked before.
            if (ClickMaterial(material) >= 0)
                EditMaterial();
        };
        chart->m_onSelectMany = [this](const std::vector<const CMaterial*>& materials) { SelectMaterials(materials); };
        // The signal reports only future resets, so the rows already listed are passed on by hand.
        follow();
        TitleChart();
    }
    m_pChart->show();
    m_pChart->raise();
    m_pChart->activateWindow();
    return m_pChart.get();
}

void CMatListView::FollowInCompare(const CLibraryHint& hint)
{
    if (!m_pCompare)
        return;
    switch (hint.m_kind)
    {
    case CLibraryHint::Kind::LibraryLoaded: // its materials are gone
        // Deleted rather than hidden, because it holds pointers to the old materials.
        m_pCompare.reset();
        break;
    case CLibraryHint::Kind::ValuesChanged:
        for (const CMaterial* material : hint.m_materials)
        {
            // Asked by record, so an edit through another sharer refreshes the comparison too. One
            // Refresh reads all the values, hence the break.
            if (m_pCompare->Shows(material->GetShared()))
            {
                m_pCompare->Refresh(LibrarySystem());
                break;
            }
        }
        break;
    case CLibraryHint::Kind::MaterialsRemoving:
    {
        const std::unordered_set<const CMaterial*> going(hint.m_materials.begin(), hint.m_materials.end());
        // DropIf has already refreshed the window for the materials that stay. It is hidden only
        // when none is left; a comparison reduced to one material stays open.
        if (!m_pCompare->DropIf([&going](const CMaterial* material) { return going.contains(material); }))
            m_pCompare->hide();
        TitleCompare();
        break;
    }
    case CLibraryHint::Kind::CategoryRemoving:
        // Takes out materials of the category itself and of those below it.
        if (!m_pCompare->DropIf([&hint](const CMaterial* material) {
                return IsWithin(material->GetCategory(), hint.m_pCategory);
            }))
            m_pCompare->hide();
        TitleCompare();
        break;
    case CLibraryHint::Kind::CategoryRenamed: // the paths name it
    case CLibraryHint::Kind::UnitSystemChanged:
        // The new paths or units come with a full refresh.
        m_pCompare->Refresh(LibrarySystem());
        break;
    default:
        break;
    }
}

CMatCompareWnd* CMatListView::ShowCompare()
{
    const std::vector<CMaterial*> selected = GetSelectedMaterials();
    // Outside these limits nothing happens: a comparison already open keeps its materials.
    if (selected.size() < CMaterialComparison::MIN_MATERIALS || selected.size() > CMaterialComparison::MAX_MATERIALS)
        return nullptr;
    if (!m_pCompare)
        m_pCompare = std::make_unique<CMatCompareWnd>();
    // The selection comes in row order, so the topmost selected row is the first material, the one
    // the others are measured against.
    m_pCompare->SetMaterials({selected.begin(), selected.end()}, DataFileOf(), LibrarySystem());
    TitleCompare();
    m_pCompare->show();
    m_pCompare->raise();
    m_pCompare->activateWindow();
    return m_pCompare.get();
}

// The title counts the compared materials, so this is called after each change to their number.
void CMatListView::TitleCompare()
{
    if (!m_pCompare)
        return;
    const CVorlinDoc* document = GetDocument();
    const QString library = QString::fromStdString(document != nullptr ? document->GetTitle() : std::string());
    m_pCompare->setWindowTitle(QString::fromUtf8(msg::COMPARE_TITLE)
                                   .arg(library)
                                   .arg(static_cast<int>(m_pCompare->Materials().size())));
}

// System 0 stands in while there is no document or database.
int CMatListView::LibrarySystem() const
{
    const CVorlinDoc* document = GetDocument();
    return document != nullptr && document->GetDatabase() != nullptr ? document->GetDatabase()->GetUnitSystem() : 0;
}

void CMatListView::TitleChart()
{
    // Lets callers ask for a new title without knowing whether a chart was ever opened.
    if (!m_pChart)
        return;
    const CVorlinDoc* document = GetDocument();
    const QString library = QString::fromStdString(document != nullptr ? document->GetTitle() : std::string());
    m_pChart->setWindowTitle(QString::fromUtf8(msg::CHART_TITLE).arg(library, QString::fromStdString(ShownText())));
}

// Never null: an empty name when there is no database. The text is not the caller's to free, and
// callers turn it into a std::string.
const char* CMatListView::DataFileOf() const
{
    const CVorlinDoc* document = GetDocument();
    return document != nullptr && document->GetDatabase() != nullptr ? document->GetDatabase()->GetDataFile() : "";
}

void CMatListView::ShowPropertyColumns(bool show)
{
    if (show == m_pModel->PropertyColumnsShown())
        return;
    // The columns must exist before their widths can be set.
    m_pModel->ShowPropertyColumns(show);
    if (show)
        FitPropertyColumns();
    // Hiding the columns while sorted by one of them puts the model back to column -1, so the
    // arrow has nothing to point at.
    if (m_pModel->SortColumn() < 0)
        m_pList->header()->setSortIndicatorShown(false);
}

void CMatListView::FitPropertyColumns()
{
    // Each as wide as its header, whatever the unit system.
    const QFontMetrics metrics = m_pList->header()->fontMetrics();
    constexpr int kPadding = 24; // the header's margins and sort arrow
    for (int column = CMatListModel::kFirstPropertyColumn; column < m_pModel->columnCount(); ++column)
    {
        // The title comes from the model with its unit, so the systems must be set there first. A
        // title 60 pixels wide gives a column of 84.
        const QString title = m_pModel->headerData(column, Qt::Horizontal).toString();
        m_pList->setColumnWidth(column, metrics.horizontalAdvance(title) + kPadding);
    }
}

void CMatListView::UnitSystemChanged()
{
    if (GetDocument() == nullptr)
        return;
    ChooseDisplaySystem();
    // The systems are set here first, so the same call in ShowRows finds no change and the columns
    // are fitted only once.
    if (m_pModel->SetUnitSystems(m_pStorageSystem, m_pDisplaySystem) && m_pModel->PropertyColumnsShown())
        FitPropertyColumns();
    RefreshRows(); // the chart follows the list into the new units
}

void CMatListView::OnHeaderClicked(int column)
{
    // A second click on the same column turns its order round.
    const bool again = m_pModel->SortColumn() == column;
    // A new column begins ascending; clicking it again gives descending, then ascending once more.
    const Qt::SortOrder order = again && m_pModel->GetSortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                          : Qt::AscendingOrder;
    // Kept as a pointer over the sort, because m_nClickedItem is only a row number.
    const CMaterial* clicked = ClickedMaterial();
    m_pModel->SortByColumn(column, order);
    m_pList->header()->setSortIndicator(column, order);
    m_pList->header()->setSortIndicatorShown(true);
    // The clicked row is the same material wherever it went.
    if (clicked != nullptr)
        m_nClickedItem = m_pModel->RowOf(clicked);
}

bool CMatListView::ShowCellTip(const QPoint& viewportPoint, const QPoint& globalPoint) const
{
    const QModelIndex index = m_pList->indexAt(viewportPoint);
    const QString text = index.isValid() ? m_pModel->Text(index.row(), index.column()) : QString();
    // No text, no tip: this covers both the space below the rows and an empty cell.
    if (text.isEmpty())
        return false;
    const QRect cell = m_pList->visualRect(index);
    // A value shown with fewer digits than it has: the exact value.
    const QString exact = m_pModel->ExactText(index.row(), index.column());
    // Comes before the width test, as a rounded value needs its tip even when it fits the cell.
    if (!exact.isEmpty())
    {
        QToolTip::showText(globalPoint, exact, m_pList->viewport(), cell);
        return true;
    }
    // The room for the text: the cell less its picture and margins.
    const int margins = 2 * (m_pList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pList) + 1);
    // With a frame margin of 2, margins is 2 * (2 + 1) = 6 and the 16 pixel picture takes 22. A
    // first column 150 wide then leaves 122 for the text, and only a longer text gets a tip.
    const int picture = index.column() == 0 ? m_pList->iconSize().width() + margins : 0;
    if (m_pList->fontMetrics().horizontalAdvance(text) <= cell.width() - margins - picture)
        return false;
    QToolTip::showText(globalPoint, text, m_pList->viewport(), cell);
    return true;
}

// Acts as a click on the material's row: it becomes the only selected row, the current one and the
// one commands work on. Returns -1 and changes nothing when the material is not listed.
int CMatListView::ClickMaterial(const CMaterial* pMaterial)
{
    for (int row = 0, count = m_pModel->Count(); row < count; ++row)
    {
        if (m_pModel->MaterialAt(row) != pMaterial)
            continue;
        m_nClickedItem = row;
        const QModelIndex index = m_pModel->index(row, 0);
        m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
        m_pList->scrollTo(index);
        return row;
    }
    return -1;
}

void CMatListView::DeleteAllItems()
{
    m_pModel->Clear();
}

int CMatListView::GetItemCount() const
{
    return m_pModel->Count();
}

std::string CMatListView::GetItemText(int row, int column) const
{
    return m_pModel->Text(row, column).toStdString();
}

bool CMatListView::HasSelectedRow() const
{
    return m_pModel->Count() > 0 && m_pList->selectionModel()->hasSelection();
}

int CMatListView::SelectedCount(int nAtMost) const
{
    // From the selection's ranges, so that a long list is not walked row by row.
    int count = 0;
    for (const QItemSelectionRange& range : m_pList->selectionModel()->selection())
    {
        // Relies on rows being selected whole, so that a range's height is its number of rows.
        count += range.bottom() - range.top() + 1;
        // Stops as soon as the answer is "more than asked": with a limit of 5, ranges of 3 and 40
        // rows give 6.
        if (count > nAtMost)
            return nAtMost + 1;
    }
    return count;
}

void CMatListView::SelectMaterials(const std::vector<const CMaterial*>& materials)
{
    const std::unordered_set<const CMaterial*> wanted(materials.begin(), materials.end());
    // One range for each run of neighbouring rows.
    QItemSelection selection;
    int first = -1;
    int runStart = -1;
    const int count = m_pModel->Count();
    // Goes one step past the last row so that a run reaching the end is closed too. With rows 2, 3
    // and 5 chosen out of six, row 4 closes the range 2 to 3 and step 6 closes 5 to 5.
    for (int row = 0; row <= count; ++row)
    {
        const bool chosen = row < count && wanted.contains(m_pModel->MaterialAt(row));
        // The row to focus is that of the first material in the given list, or the topmost chosen
        // row when that one is not listed.
        if (chosen && (first < 0 || m_pModel->MaterialAt(row) == materials.front()))
            first = row;
        if (chosen && runStart < 0)
            runStart = row;
        if (!chosen && runStart >= 0)
        {
            selection.select(m_pModel->index(runStart, 0), m_pModel->index(row - 1, 0));
            runStart = -1;
        }
    }
    // One call replaces the selection as a whole; with nothing found it clears it.
    m_pList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (first < 0)
        return;
    m_nClickedItem = first;
    // NoUpdate moves the focus only, otherwise the selection just made would shrink to this row.
    m_pList->selectionModel()->setCurrentIndex(m_pModel->index(first, 0), QItemSelectionModel::NoUpdate);
    m_pList->scrollTo(m_pModel->index(first, 0));
}

// Returned in row order from top to bottom, not in the order of clicking.
std::vector<CMaterial*> CMatListView::GetSelectedMaterials() const
{
    std::vector<CMaterial*> selected;
    for (int row = 0, count = m_pModel->Count(); row < count; ++row)
    {
        if (m_pList->selectionModel()->isRowSelected(row, QModelIndex()))
            selected.push_back(m_pModel->MaterialAt(row));
    }
    return selected;
}

// ---------------------------------------------------------------- mouse and keyboard

bool CMatListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList->viewport() && event->type() == QEvent::ToolTip)
    {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!ShowCellTip(help->pos(), help->globalPos()))
            QToolTip::hideText();
        // Handled even without a tip, so the control does not answer the tooltip event itself.
        return true;
    }
    return fw::View::eventFilter(watched, event);
}

int CMatListView::HitTest(const QPoint& point) const
{
    const QModelIndex index = m_pList->indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void CMatListView::OnLButtonDown(const QPoint& point)
{
    // A click below the rows stores -1, after which the edit and rename commands find no material.
    m_nClickedItem = HitTest(point);
    // A search result's row shows where it lies in the tree.
    CMaterial* clicked = ClickedMaterial();
    if (clicked != nullptr && m_pModel->GetKind() == CMatListModel::Kind::Search)
        TellWindow(CLibraryHint(CLibraryHint::Kind::CategoryMarked, clicked->GetCategory()));
}

void CMatListView::OnRButtonDown(const QPoint& point)
{
    const int row = HitTest(point);
    if (row >= 0)
    {
        // Set before the menu opens, because its commands work on the clicked row.
        m_nClickedItem = row;
        // As the control answers a right click: a row outside the selection
        // becomes the selection; a row inside it keeps the selection whole.
        const QModelIndex index = m_pModel->index(row, 0);
        if (!m_pList->selectionModel()->isRowSelected(row, QModelIndex()))
            m_pList->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
        // Moves the focus without touching the selection settled above.
        m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_pList->setFocus(Qt::MouseFocusReason);
        ShowRowMenu(point);
        return;
    }
    m_pList->setFocus(Qt::MouseFocusReason);
    // A click beside the rows leaves both the selection and m_nClickedItem as they were.
    ShowBackgroundMenu(point);
}

bool CMatListView::OnLButtonDblClk(const QPoint& point)
{
    const int row = HitTest(point);
    if (row < 0)
        return true; // below the rows: the control does not see it either
    m_nClickedItem = row;
    EditMaterial();
    return true;
}

QPoint CMatListView::MenuPointOf(int row) const
{
    return fw::View::MenuPointOf(m_pList->visualRect(m_pModel->index(row, 0)));
}

void CMatListView::OnContextMenuKey()
{
    // As a right click on the row with the focus, the menu at that row.
    const QModelIndex current = m_pList->currentIndex();
    // With no focused row the menu opens in the list's top left corner.
    if (!current.isValid())
    {
        ShowBackgroundMenu(QPoint(0, 0));
        return;
    }
    // Scrolled first, since the menu's place is taken from where the row then appears.
    m_pList->scrollTo(current);
    m_nClickedItem = current.row();
    if (!m_pList->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        m_pList->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowRowMenu(MenuPointOf(current.row()));
}

namespace
{

// -1 for a key that moves the focus towards the first row, +1 towards the
// last, 0 for any other.
int MoveDirection(int key)
{
    switch (key)
    {
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_End:
    case Qt::Key_PageDown:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Returns true when the key is dealt with here and false to leave it to the control.
bool CMatListView::OnControlKey(QKeyEvent& key)
{
    // As a desktop list: the arrows select (the control's own), Space
    // toggles the focused row, Enter opens it as a double click does.
    const QModelIndex current = m_pList->currentIndex();
    // Combinations such as Shift+Down or Ctrl+Space stay with the control, which extends or
    // changes the selection in its own way.
    if (!current.isValid() || key.modifiers() != Qt::NoModifier)
        return false;
    // A key that cannot move the focus on selects the row it stays on, as
    // it selects a row it moves to (the control's own does nothing there).
    if (const int direction = MoveDirection(key.key()); direction != 0)
    {
        // The row where movement ends: 0 for the upward keys, 99 for the downward ones in a list
        // of 100. On any other row the key can still move the focus, and the control does that.
        const int edge = direction < 0 ? 0 : m_pModel->rowCount() - 1;
        if (current.row() != edge)
            return false;
        m_pList->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    switch (key.key())
    {
    case Qt::Key_Space:
        // Toggles this row alone and keeps the rest of the selection.
        m_pList->selectionModel()->select(current, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // EditMaterial opens the clicked row, so the focused row has to become it first.
        m_nClickedItem = current.row();
        EditMaterial();
        return true;
    default:
        return false;
    }
}

void CMatListView::ShowRowMenu(const QPoint& viewportPoint)
{
    TrackPopup(BuildViewPopup(ViewPopup::ListRow), viewportPoint);
}

void CMatListView::ShowBackgroundMenu(const QPoint& viewportPoint)
{
    TrackPopup(BuildViewPopup(ViewPopup::ListBackground), viewportPoint);
}


// ---------------------------------------------------------------- commands

void CMatListView::AddCommands()
{
    // Cut, copy, paste, delete and the rest are the document's.
    fw::CommandTable& commands = Commands();
    // Both commands work on the clicked row, not on the whole selection.
    commands.Add(ID_LIST_EDIT, [this] { EditMaterial(); });
    commands.Add(ID_LIST_RENAME, [this] { RenameMaterial(); });
}

CMaterial* CMatListView::ClickedMaterial() const
{
    // Null when no row is clicked or the row number lies past the end of the list, so callers test
    // the result.
    return m_pModel->MaterialAt(m_nClickedItem);
}

// ---------------------------------------------------------------- Edit

bool CMatListView::LoadValues(CMaterial& material) const
{
    // Needs a document with a database; EditMaterial checks both before calling.
    const CVorlinDoc* document = GetDocument();
    CBinaryFile file(document->GetDatabase()->GetDataFile(), CBinaryFile::Mode::Read);
    if (file.IsOpen() && material.LoadData(file))
        return true;
    // Drops whatever a failed read may have left, so that EditMaterial does not take it for values
    // kept from an earlier edit.
    material.FreeData();
    fw::ShowMessageBox(msg::EDIT_READ_FAILED + std::string(document->GetDatabase()->GetDataFile()));
    return false;
}

// Needs a document. Sets the system values are stored in, always system 0, and the one they are
// shown in.
void CMatListView::ChooseDisplaySystem()
{
    const CVorlinDoc* document = GetDocument();
    // Chosen once and kept. The display system starts as the storage system, so it has a value
    // even if the library's index turns out to be unusable.
    if (m_pStorageSystem == nullptr)
        m_pDisplaySystem = m_pStorageSystem = document->GetUnitSystem(0);
    // An index outside the five systems leaves the one chosen before.
    if (CUnitSystem* system = document->GetUnitSystem(document->GetDatabase()->GetUnitSystem()))
        m_pDisplaySystem = system;
}

void CMatListView::EditMaterial()
{
    CMaterial* material = ClickedMaterial();
    CVorlinDoc* document = GetDocument();
    if (material == nullptr || document == nullptr || document->GetDatabase() == nullptr)
        return;
    // Chosen again for each edit, so the sheet uses the library's present units.
    ChooseDisplaySystem();
    if (m_pStorageSystem == nullptr)
        return; // no unit systems to show values in
    // A block still loaded holds values a failed write kept: they are shown
    // again, and stay until they are written.
    const bool loadedHere = material->HasData() == nullptr;
    if (loadedHere && !LoadValues(*material))
        return;

    m_pSheet->Fill(*material, m_pStorageSystem, m_pDisplaySystem);
    // A library opened read-only shows its values and keeps them, so it has
    // nothing to ask about them.
    m_pSheet->SetCheckValues(!document->IsReadOnly());
    // Cancelled or read-only, nothing is stored. The block is freed only if it was loaded for this
    // edit, because one found loaded still waits to be written.
    if (m_pSheet->DoModal() != ID_OK || document->IsReadOnly())
    {
        if (loadedHere)
            material->FreeData();
        return;
    }
    // The entries go from the sheet into the material's block first; StoreValues then hands that
    // block to the document. On this way the block is not freed here.
    m_pSheet->Store(*material, m_pStorageSystem, m_pDisplaySystem);
    document->StoreValues(*material);
}

// ---------------------------------------------------------------- Rename

void CMatListView::RenameMaterial()
{
    // Works on the clicked row, as editing does, and does nothing without a material or a
    // database.
    CMaterial* material = ClickedMaterial();
    CVorlinDoc* document = GetDocument();
    if (material == nullptr || document == nullptr || document->GetDatabase() == nullptr)
        return;
    CMatDatabase* database = document->GetDatabase();
    CMatCategory* category = material->GetCategory();

    CMatTypeDlg dialog(this);
    dialog.m_strType = material->GetType();
    dialog.m_strDescription = material->GetDescription();
    if (dialog.DoModal() != ID_OK)
        return;
    // With the type name unchanged only the description is passed on. The duplicate tests below
    // must be skipped, since they would find this very material.
    if (dialog.m_strType == material->GetType())
    {
        document->DescribeMaterial(*material, dialog.m_strDescription);
        return;
    }
    document->SetChanged();
    // The category is searched before the whole database, so a clash close by gets its own
    // message.
    if (database->FindMaterial(category, dialog.m_strType.c_str()) != nullptr)
    {
        fw::ShowMessageBox(msg::RENAME_SAME_IN_CATEGORY);
        return;
    }
    // A type name used anywhere in the database is refused as well.
    if (database->FindData(dialog.m_strType.c_str()) != nullptr)
    {
        fw::ShowMessageBox(msg::RENAME_SAME_IN_DATABASE);
        return;
    }
    // Asked only after both tests have passed; anything but OK keeps the old name and the old
    // description.
    CShortcutRenameDlg question(this);
    if (question.DoModal() != ID_OK)
        return;
    document->RenameMaterial(*material, dialog.m_strType, dialog.m_strDescription);
}
