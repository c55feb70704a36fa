#include "views/MatTreeView.h"

#include "app/VorlinApp.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "framework/BitmapLoader.h"
#include "framework/ChildFrame.h"
#include "framework/CommandRoute.h"
#include "framework/CommandState.h"
#include "framework/CommandTable.h"
#include "framework/MessageBox.h"
#include "framework/PopupMenu.h"
#include "res/Messages.h"
#include "res/PopupMenus.h"
#include "res/ResourceIds.h"
#include "views/CategoryDlg.h"
#include "document/CategoryOrder.h"
#include "dialogs/DataShareDlg.h"
#include "document/LibraryPrint.h"
#include "views/MatListView.h"
#include "views/MatSearchDlg.h"
#include "views/MatTypeDlg.h"

#include <QBitmap>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

constexpr int CATEGORY_ROLE = Qt::UserRole;

QPixmap FolderPicture(int id)
{
    QPixmap picture = fw::LoadPicture(id);
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(Qt::black)); // black is the mask colour
    return picture;
}

QString ItemText(const char* name)
{
    return QString::fromUtf8(name);
}

// An item of the tree: its category as item data, and the tree's order.
class CategoryItem final : public QTreeWidgetItem
{
public:
    explicit CategoryItem(const QString& text) : QTreeWidgetItem(QStringList{text}) {}

    bool operator<(const QTreeWidgetItem& other) const override { return CategorySortsBefore(text(0), other.text(0)); }
};

} // namespace

CMatTreeView::CMatTreeView(QWidget* parent) : fw::View(parent), m_dlgUnitSystem(this)
{
    const QPixmap closed = FolderPicture(IDB_CLOSED_FOLDER);
    const QPixmap open = FolderPicture(IDB_OPEN_FOLDER);
    m_folderIcons.addPixmap(closed, QIcon::Normal);
    m_folderIcons.addPixmap(open, QIcon::Selected);
    m_closedIcon.addPixmap(closed, QIcon::Normal);
    m_closedIcon.addPixmap(closed, QIcon::Selected);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setIconSize(QSize(16, 15));
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Names are never cut short: the column is as wide as its widest row
    // (FitColumn), and the tree scrolls sideways instead.
    m_pTree->header()->setStretchLastSection(false);
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    layout->addWidget(m_pTree);
    WatchControl(m_pTree);
    AddCommands();
}

CMatTreeView::~CMatTreeView() = default;

CVorlinDoc* CMatTreeView::GetDocument() const
{
    return dynamic_cast<CVorlinDoc*>(fw::View::GetDocument());
}

CMatCategory* CMatTreeView::CategoryOf(const QTreeWidgetItem* item)
{
    return item == nullptr ? nullptr : static_cast<CMatCategory*>(item->data(0, CATEGORY_ROLE).value<void*>());
}

// ---------------------------------------------------------------- building the tree

void CMatTreeView::OnInitialUpdate()
{
    fw::View::OnInitialUpdate();
    ShowRootOnly();
}

void CMatTreeView::ShowRootOnly()
{
    DeleteAllItems();
    CVorlinDoc* document = GetDocument();
    CMatCategory* root = document != nullptr ? document->GetDatabase()->GetRoot() : nullptr;
    if (root == nullptr)
        return;
    QTreeWidgetItem* item = NewItem(root, m_closedIcon);
    m_pTree->addTopLevelItem(item);
    m_hRootItem = m_hCurrentItem = item;
    m_pTree->header()->resizeSection(0, 0);
    FitColumn(item);
}

QTreeWidgetItem* CMatTreeView::NewItem(CMatCategory* pCategory, const QIcon& icon) const
{
    auto* item = new CategoryItem(ItemText(pCategory->m_szName)); // owned by its parent item or the tree
    item->setIcon(0, icon);
    item->setData(0, CATEGORY_ROLE, QVariant::fromValue<void*>(pCategory));
    return item;
}

void CMatTreeView::FillTree(CMatDatabase* pDatabase)
{
    DeleteAllItems();
    if (pDatabase == nullptr || pDatabase->GetRoot() == nullptr)
        return;
    // One chain of siblings at a time under its parent item, each chain
    // sorted once by its names; an explicit stack keeps deep trees off the
    // call stack. The items join the tree control in one piece at the end,
    // and the widest row is measured on the way.
    struct Pending
    {
        CMatCategory* first;
        QTreeWidgetItem* parent;
        int depth;
    };
    struct Named
    {
        QString name;
        QTreeWidgetItem* item;
    };
    const QFontMetrics metrics = m_pTree->fontMetrics();
    std::vector<Pending> pending{{pDatabase->GetRoot(), nullptr, 0}};
    std::vector<Named> chain;
    QList<QTreeWidgetItem*> items;
    QList<QTreeWidgetItem*> topLevel;
    int widest = 0;
    while (!pending.empty())
    {
        const Pending next = pending.back();
        pending.pop_back();
        chain.clear();
        for (CMatCategory* pCategory = next.first; pCategory != nullptr; pCategory = pCategory->m_pNext)
        {
            QTreeWidgetItem* item = NewItem(pCategory, m_folderIcons);
            chain.push_back({item->text(0), item});
            widest = std::max(widest, IndentOf(next.depth) + metrics.horizontalAdvance(chain.back().name));
            if (pCategory->m_pFirstChild != nullptr)
                pending.push_back({pCategory->m_pFirstChild, item, next.depth + 1});
        }
        std::stable_sort(chain.begin(), chain.end(),
                         [](const Named& left, const Named& right) { return CategorySortsBefore(left.name, right.name); });
        items.clear();
        for (const Named& named : chain)
            items.append(named.item);
        if (next.parent == nullptr)
            topLevel = items;
        else
            next.parent->addChildren(items);
    }
    m_pTree->addTopLevelItems(topLevel);
    m_pTree->expandAll();
    m_hRootItem = m_hCurrentItem = m_pTree->topLevelItem(0);
    m_pTree->header()->resizeSection(0, widest + RowOverhead());
}

int CMatTreeView::IndentOf(int depth) const
{
    return (depth + (m_pTree->rootIsDecorated() ? 1 : 0)) * m_pTree->indentation();
}

int CMatTreeView::RowOverhead() const
{
    // What a row needs beside its text and indent (picture, spacing,
    // margins), asked of the view for the first row.
    const QTreeWidgetItem* root = m_pTree->topLevelItem(0);
    if (root == nullptr)
        return 0;
    QStyleOptionViewItem option;
    option.initFrom(m_pTree);
    option.decorationSize = m_pTree->iconSize();
    option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    constexpr int kSlack = 4;
    return m_pTree->itemDelegate()->sizeHint(option, m_pTree->indexFromItem(root)).width() -
           m_pTree->fontMetrics().horizontalAdvance(root->text(0)) + kSlack;
}

void CMatTreeView::FitColumn(const QTreeWidgetItem* changed)
{
    int depth = 0;
    for (const QTreeWidgetItem* parent = changed->parent(); parent != nullptr; parent = parent->parent())
        ++depth;
    const int width = IndentOf(depth) + m_pTree->fontMetrics().horizontalAdvance(changed->text(0)) + RowOverhead();
    if (width > m_pTree->header()->sectionSize(0))
        m_pTree->header()->resizeSection(0, width);
}

void CMatTreeView::DeleteAllItems()
{
    m_hRootItem = m_hCurrentItem = nullptr;
    m_pTree->clear();
}

void CMatTreeView::InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item)
{
    int index = 0;
    for (int count = parent->childCount(); index < count; ++index)
    {
        if (*item < *parent->child(index))
            break;
    }
    parent->insertChild(index, item);
}

// ---------------------------------------------------------------- mouse and keyboard

QTreeWidgetItem* CMatTreeView::HitTest(const QPoint& point) const
{
    // Anywhere on an item's row counts, its expand button and indent included.
    return m_pTree->itemAt(QPoint(std::max(0, m_pTree->header()->sectionViewportPosition(0)), point.y()));
}

void CMatTreeView::MakeCurrent(QTreeWidgetItem* item)
{
    m_hCurrentItem = item;
    CMatCategory* category = CategoryOf(item);
    CVorlinDoc* document = GetDocument();
    if (category == nullptr || document == nullptr)
        return;
    if (CMatListView* list = GetListView())
        list->FillList(category);
}

CMatListView* CMatTreeView::GetListView() const
{
    if (const fw::ChildFrame* frame = GetParentFrame())
    {
        for (fw::View* view : frame->FrameViews())
        {
            if (auto* list = dynamic_cast<CMatListView*>(view))
                return list;
        }
    }
    CVorlinDoc* document = GetDocument();
    return document != nullptr ? document->GetListView() : nullptr;
}

void CMatTreeView::OnLButtonDown(const QPoint& point)
{
    if (QTreeWidgetItem* item = HitTest(point))
        MakeCurrent(item);
}

void CMatTreeView::OnRButtonDown(const QPoint& point)
{
    QTreeWidgetItem* item = HitTest(point);
    if (item == nullptr)
    {
        ShowDatabaseMenu(point);
        return;
    }
    MakeCurrent(item);
    m_pTree->setCurrentItem(item);
    ShowItemMenu(point);
}

QPoint CMatTreeView::MenuPointOf(const QTreeWidgetItem* item) const
{
    return fw::View::MenuPointOf(m_pTree->visualItemRect(item));
}

void CMatTreeView::OnContextMenuKey()
{
    // As a right click on the highlighted item, with the menu at that item.
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (item == nullptr)
    {
        ShowDatabaseMenu(QPoint(0, 0));
        return;
    }
    m_pTree->scrollToItem(item);
    MakeCurrent(item);
    ShowItemMenu(MenuPointOf(item));
}

void CMatTreeView::ShowItemMenu(const QPoint& viewportPoint)
{
    TrackPopup(BuildViewPopup(ViewPopup::TreeItem), viewportPoint);
}

void CMatTreeView::ShowDatabaseMenu(const QPoint& viewportPoint)
{
    TrackPopup(BuildViewPopup(ViewPopup::TreeDatabase), viewportPoint);
}


// ---------------------------------------------------------------- commands

void CMatTreeView::AddCommands()
{
    fw::CommandTable& commands = Commands();
    commands.Add(ID_TREE_INSERT_CATEGORY, [this] { OnInsertCategory(); });
    commands.Add(ID_TREE_RENAME_CATEGORY, [this] { OnRenameCategory(); });
    commands.Add(ID_TREE_DELETE_CATEGORIES, [this] { OnDeleteCategories(); });
    commands.Add(ID_TREE_ADD_MATERIAL, [this] { OnAddMaterial(); });
    commands.Add(ID_TREE_SEARCH_MATERIAL, [this] { SearchMaterial({}); });
    commands.Add(ID_UNIT_SYSTEM, [this] { ChooseUnitSystem(); });
    commands.Add(ID_TREE_PASTE, [this] {
        if (CVorlinDoc* document = GetDocument())
            fw::CommandRoute({document}).Execute(ID_TREE_PASTE); // always enabled, as the menu item
    });
    commands.Add(ID_TREE_SAVE, [this] {
        if (CVorlinDoc* document = GetDocument())
            document->SaveDatabase();
    });
    commands.Add(ID_TREE_SAVE_AS, [this] {
        if (CVorlinDoc* document = GetDocument())
            document->SaveDatabaseAs();
    });
    commands.Add(ID_TREE_DATABASE_UPDATE, [this] {
        if (CVorlinDoc* document = GetDocument())
            document->UpdateDatabase();
    });
    // Print (Ctrl+P) is enabled by the document's rule.
    commands.Add(ID_FILE_PRINT, [this] { OnPrint(false); }, [this] {
        fw::CommandState state(ID_FILE_PRINT);
        CVorlinDoc* document = GetDocument();
        return document != nullptr && document->OnUpdateCommand(ID_FILE_PRINT, state) && state.IsEnabled();
    });
    commands.Add(ID_FILE_PRINT_DIRECT, [this] { OnPrint(false); });
    commands.Add(ID_FILE_PRINT_PREVIEW, [this] { OnPrint(true); });
}

void CMatTreeView::SetChanged() const
{
    if (CVorlinDoc* document = GetDocument())
        document->SetChanged();
}

void CMatTreeView::EmptyList() const
{
    if (CMatListView* list = GetListView())
        list->DeleteAllItems();
}

void CMatTreeView::OnInsertCategory()
{
    CVorlinDoc* document = GetDocument();
    if (document == nullptr || m_hCurrentItem == nullptr)
        return;
    CCategoryDlg dialog(this);
    if (dialog.DoModal() != ID_OK)
        return;
    SetChanged();
    if (dialog.m_strName.empty())
    {
        fw::ShowMessageBox(msg::CATEGORY_EMPTY);
        return;
    }
    const QString name = QString::fromStdString(dialog.m_strName);
    for (int i = 0; i < m_hCurrentItem->childCount(); ++i)
    {
        if (m_hCurrentItem->child(i)->text(0) == name)
        {
            fw::ShowMessageBox(msg::CATEGORY_SIBLING);
            return;
        }
    }
    CMatCategory* parent = CategoryOf(m_hCurrentItem);
    CMatCategory* category = document->GetDatabase()->AddCategory(parent, dialog.m_strName.c_str());
    QTreeWidgetItem* item = NewItem(category, m_closedIcon);
    InsertSorted(m_hCurrentItem, item);
    FitColumn(item);
    m_hCurrentItem = item;
    item->setExpanded(true);
    m_pTree->setCurrentItem(item);
    EmptyList();
}

void CMatTreeView::OnRenameCategory()
{
    CVorlinDoc* document = GetDocument();
    CMatCategory* category = CategoryOf(m_hCurrentItem);
    if (document == nullptr || category == nullptr)
        return;
    CCategoryDlg dialog(this);
    dialog.m_strName = m_hCurrentItem->text(0).toStdString();
    if (dialog.DoModal() != ID_OK)
        return;
    SetChanged();
    CMatDatabase& database = *document->GetDatabase();
    if (!database.RenameCategory(category, dialog.m_strName.c_str()))
    {
        fw::ShowMessageBox(msg::CATEGORY_RENAME_EMPTY);
        return;
    }
    m_hCurrentItem->setText(0, ItemText(category->m_szName));
    FitColumn(m_hCurrentItem);
    if (QTreeWidgetItem* parent = m_hCurrentItem->parent())
        parent->sortChildren(0, Qt::AscendingOrder); // subtrees and expansion stay
}

void CMatTreeView::OnDeleteCategories()
{
    CVorlinDoc* document = GetDocument();
    if (document == nullptr)
        return;
    SetChanged();
    if (!document->DeleteCategory(CategoryOf(m_hCurrentItem)))
        return;
    delete m_hCurrentItem; // with the items below it
    m_hCurrentItem = m_hRootItem = m_pTree->topLevelItem(0);
    EmptyList();
}

void CMatTreeView::OnAddMaterial()
{
    CVorlinDoc* document = GetDocument();
    if (document == nullptr)
        return;
    if (document->IsUntitled())
    {
        fw::ShowMessageBox(msg::ADD_MATERIAL_UNTITLED);
        return;
    }
    CMatTypeDlg dialog(this);
    if (dialog.DoModal() != ID_OK)
        return;
    SetChanged();
    CMatDatabase& database = *document->GetDatabase();
    CMatCategory* category = CategoryOf(m_hCurrentItem);
    if (category == nullptr)
        return;
    if (database.FindMaterial(category, dialog.m_strType.c_str()) != nullptr)
    {
        fw::ShowMessageBox(msg::SAME_MATERIAL_TYPE);
        return;
    }
    if (database.FindData(dialog.m_strType.c_str()) != nullptr)
    {
        CDataShareDlg share(this);
        share.m_strType = dialog.m_strType;
        if (share.DoModal() != ID_OK)
            return;
    }
    if (database.NewMaterial(category, dialog.m_strType.c_str(), dialog.m_strDescription.c_str()) == nullptr)
        fw::ShowMessageBox(msg::ADD_MATERIAL_FAILED + std::string(document->GetDataFileName()));
    if (CMatListView* list = GetListView())
        list->FillList(category);
}

void CMatTreeView::SearchMaterial(const std::string& initialText)
{
    CVorlinDoc* document = GetDocument();
    if (document == nullptr)
        return;
    CMatSearchDlg dialog(this);
    dialog.m_strName = initialText;
    if (dialog.DoModal() != ID_OK)
        return;
    CMatData* data = document->GetDatabase()->FindData(dialog.m_strName.c_str());
    if (data != nullptr)
    {
        if (CMatListView* list = GetListView())
            list->FillSearchResult(data);
        return;
    }
    // Nothing of that exact name: the materials whose type names hold the
    // text, letters compared without regard to case.
    const QString typed = QString::fromStdString(dialog.m_strName);
    std::vector<CMaterial*> found;
    if (!typed.isEmpty())
    {
        WalkCategories(document->GetDatabase()->GetRoot(), [&](CMatCategory* pCategory) {
            for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry != nullptr; pEntry = pEntry->m_pNext)
            {
                if (QString::fromUtf8(pEntry->m_szType).contains(typed, Qt::CaseInsensitive))
                    found.push_back(pEntry);
            }
            return true;
        });
    }
    CMatListView* list = GetListView();
    if (found.empty() || list == nullptr)
    {
        fw::ShowMessageBox(msg::SEARCH_NOT_FOUND);
        return;
    }
    list->FillSearchResult(found);
    if (fw::MdiFrame* frame = fw::Application::Instance() != nullptr ? fw::Application::Instance()->MainFrame() : nullptr)
        frame->SetMessageText(QString::fromUtf8(msg::SEARCH_CONTAINS)
                                  .arg(typed)
                                  .arg(found.size())
                                  .toStdString());
}

void CMatTreeView::MarkCategory(const CMatCategory* pCategory)
{
    for (QTreeWidgetItemIterator it(m_pTree); *it != nullptr; ++it)
    {
        if (CategoryOf(*it) == pCategory)
        {
            m_pTree->setCurrentItem(*it);
            m_pTree->scrollToItem(*it);
            return;
        }
    }
}

void CMatTreeView::ChooseUnitSystem()
{
    CVorlinDoc* document = GetDocument();
    if (document == nullptr)
        return;
    m_dlgUnitSystem.m_nSelection = document->GetDatabase()->GetUnitSystem();
    if (m_dlgUnitSystem.DoModal() != ID_OK)
        return;
    SetChanged();
    document->GetDatabase()->SetUnitSystem(m_dlgUnitSystem.m_nSelection);
    // The lists' property values follow the library's unit system.
    for (fw::View* view : document->Views())
    {
        if (auto* list = dynamic_cast<CMatListView*>(view))
            list->UnitSystemChanged();
    }
}

void CMatTreeView::OnPrint(bool preview)
{
    CVorlinDoc* document = GetDocument();
    if (document == nullptr)
        return;
    // The values as the library shows them: stored in system 0, shown in its own.
    auto* app = dynamic_cast<CVorlinApp*>(fw::Application::Instance());
    ReportUnits units;
    if (app != nullptr)
    {
        units.pStorage = app->GetUnitSystem(0);
        units.pDisplay = app->GetUnitSystem(document->GetDatabase()->GetUnitSystem());
        if (units.pDisplay == nullptr)
            units.pDisplay = units.pStorage;
    }
    if (preview)
        PreviewLibrary(*document->GetDatabase(), document->GetTitle(), units, this);
    else
        PrintLibrary(*document->GetDatabase(), document->GetTitle(), units, this);
}
