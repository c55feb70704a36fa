/*
 * Shows a library's categories as a tree in which each item carries a pointer to its category, and
 * keeps that tree in step with the document. Clicks, menu requests and highlight moves go through
 * MakeCurrent, which records the item in m_hCurrentItem, highlights it and tells the window which
 * category was chosen. Changes come the other way as hints to OnLibraryUpdate, which fills, adds,
 * renames, removes or highlights items without sending a choice back. The current item and the
 * tree's own highlight are separate state: they usually agree, but a marked category moves only
 * the highlight. Code that moves the highlight or restructures the tree therefore silences the
 * tree's change signal first.
 */
#include "views/MatTreeView.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "document/CategoryOrder.h"
#include "document/LibraryHint.h"
#include "document/VorlinDoc.h"
#include "framework/BitmapLoader.h"
#include "framework/PopupMenu.h"
#include "res/PopupMenus.h"
#include "res/ResourceIds.h"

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

// The pointer is stored as void* by NewItem and must be read back as void* in CategoryOf; a
// QVariant holding another pointer type would yield nullptr there.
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

    // InsertSorted and sortChildren compare through this operator, while FillTree calls
    // CategorySortsBefore directly. Both must keep the same rule, or items added later would land
    // in the wrong place among those filled at once.
    bool operator<(const QTreeWidgetItem& other) const override { return CategorySortsBefore(text(0), other.text(0)); }
};

} // namespace

CMatTreeView::CMatTreeView(QWidget* parent) : CLibraryView(parent)
{
    const QPixmap closed = FolderPicture(IDB_CLOSED_FOLDER);
    const QPixmap open = FolderPicture(IDB_OPEN_FOLDER);
    m_folderIcons.addPixmap(closed, QIcon::Normal);
    m_folderIcons.addPixmap(open, QIcon::Selected);
    // The same picture in both modes, so an item given this icon in AddItem stays a closed folder
    // even while selected, unlike the items made by FillTree.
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
    // The keys move the highlight: the window's list follows it.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Two guards: m_bQuiet is set while Highlight moves the highlight itself, and the
        // comparison skips an item that MakeCurrent has already recorded. Without them one choice
        // could be announced twice.
        if (!m_bQuiet && current != nullptr && current != m_hCurrentItem)
            MakeCurrent(current);
    });
}

CMatTreeView::~CMatTreeView() = default;

// Answers from m_hCurrentItem and not from the highlight, so marking a category does not change
// the result; nullptr when the tree is empty.
CMatCategory* CMatTreeView::ChosenCategory() const
{
    return CategoryOf(m_hCurrentItem);
}

CMatCategory* CMatTreeView::CategoryOf(const QTreeWidgetItem* item)
{
    return item == nullptr ? nullptr : static_cast<CMatCategory*>(item->data(0, CATEGORY_ROLE).value<void*>());
}

// ---------------------------------------------------------------- building the tree

void CMatTreeView::OnInitialUpdate()
{
    fw::View::OnInitialUpdate();
    CVorlinDoc* document = GetDocument();
    FillTree(document != nullptr ? document->GetDatabase() : nullptr);
}

// The category must not be null, as its name is read here. The name is copied into the item, so a
// later change shows only after RenameItem.
QTreeWidgetItem* CMatTreeView::NewItem(CMatCategory* pCategory, const QIcon& icon) const
{
    auto* item = new CategoryItem(ItemText(pCategory->m_szName)); // owned by its parent item or the tree
    item->setIcon(0, icon);
    item->setData(0, CATEGORY_ROLE, QVariant::fromValue<void*>(pCategory));
    return item;
}

// Rebuilds the whole tree and makes its first top-level item both root and current. A missing
// database or root leaves the tree empty. No choice is announced from here.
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
        // Copied out before the pop, because the pushes below can overwrite or move the vector's
        // storage.
        const Pending next = pending.back();
        pending.pop_back();
        chain.clear();
        for (CMatCategory* pCategory = next.first; pCategory != nullptr; pCategory = pCategory->m_pNext)
        {
            QTreeWidgetItem* item = NewItem(pCategory, m_folderIcons);
            chain.push_back({item->text(0), item});
            widest = std::max(widest, IndentOf(next.depth) + metrics.horizontalAdvance(chain.back().name));
            // The item can serve as a parent before it is in the tree control; its children are
            // attached when their own chain is taken from the stack.
            if (pCategory->m_pFirstChild != nullptr)
                pending.push_back({pCategory->m_pFirstChild, item, next.depth + 1});
        }
        // Stable, so categories that compare equal keep the order of their sibling chain.
        std::stable_sort(chain.begin(), chain.end(),
                         [](const Named& left, const Named& right) { return CategorySortsBefore(left.name, right.name); });
        items.clear();
        for (const Named& named : chain)
            items.append(named.item);
        // Only the first chain has no parent item; it becomes the top level.
        if (next.parent == nullptr)
            topLevel = items;
        else
            next.parent->addChildren(items);
    }
    const QSignalBlocker quiet(m_pTree);
    m_pTree->addTopLevelItems(topLevel);
    m_pTree->expandAll();
    m_hRootItem = m_hCurrentItem = m_pTree->topLevelItem(0);
    // Must follow addTopLevelItems, since RowOverhead measures the first row and returns 0 for an
    // empty tree.
    m_pTree->header()->resizeSection(0, widest + RowOverhead());
    Highlight(m_hCurrentItem); // the current category shows as the highlight
}

// With a decorated root, each depth is shifted one step further: at an indentation of 20, depth 2
// gives (2 + 1) * 20 = 60 pixels.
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
    // For example, a size hint of 70 for a text 50 wide gives 70 - 50 + 4 = 24 pixels to add to
    // every row.
    return m_pTree->itemDelegate()->sizeHint(option, m_pTree->indexFromItem(root)).width() -
           m_pTree->fontMetrics().horizontalAdvance(root->text(0)) + kSlack;
}

// Widens the column for one item and never narrows it: with a column of 200, a row needing 180
// changes nothing and one needing 230 sets 230. The item must already be under its parent, as its
// depth is counted from there.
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
    // Cleared before the items are deleted, so neither pointer is left referring to a freed item.
    m_hRootItem = m_hCurrentItem = nullptr;
    const QSignalBlocker quiet(m_pTree);
    m_pTree->clear();
}

// Relies on the children being sorted already. The item goes before the first child that sorts
// after it, thus behind its equals: between children ordered A and C, B stops at index 1.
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

// Sends the hint even when the item is already current, so clicking the same category again
// announces it again.
void CMatTreeView::MakeCurrent(QTreeWidgetItem* item)
{
    m_hCurrentItem = item;
    Highlight(item);
    if (CMatCategory* category = CategoryOf(item))
        TellWindow(CLibraryHint(CLibraryHint::Kind::CategoryChosen, category));
}

void CMatTreeView::Highlight(QTreeWidgetItem* item)
{
    if (item == nullptr || m_pTree->currentItem() == item)
        return;
    // The former value is put back rather than false, so a call made while already quiet does not
    // end the quiet early.
    const bool quiet = std::exchange(m_bQuiet, true);
    m_pTree->setCurrentItem(item);
    m_bQuiet = quiet;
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
    // The item becomes current before the menu opens, so the choice has been announced by the time
    // a command is picked.
    MakeCurrent(item);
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
    // Scrolled first, because the menu point comes from the item's visible rectangle, which
    // scrolling moves.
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


// ---------------------------------------------------------------- following the document

void CMatTreeView::OnLibraryUpdate(const CLibraryHint& hint)
{
    switch (hint.m_kind)
    {
    case CLibraryHint::Kind::LibraryLoaded:
        FillTree(GetDocument() != nullptr ? GetDocument()->GetDatabase() : nullptr);
        break;
    case CLibraryHint::Kind::CategoryAdded:
        AddItem(hint.m_pCategory);
        break;
    case CLibraryHint::Kind::CategoryRenamed:
        RenameItem(hint.m_pCategory);
        break;
    case CLibraryHint::Kind::CategoryRemoving:
        RemoveItem(hint.m_pCategory);
        break;
    case CLibraryHint::Kind::CategoryChosen:
        if (QTreeWidgetItem* item = ItemOf(hint.m_pCategory))
        {
            // Sets the current item directly instead of calling MakeCurrent, which would send the
            // same hint out again.
            m_hCurrentItem = item;
            Highlight(item);
            m_pTree->scrollToItem(item);
        }
        break;
    case CLibraryHint::Kind::CategoryMarked:
        MarkCategory(hint.m_pCategory);
        break;
    default:
        break;
    }
}

// Walks the whole tree comparing pointers, without reading the category. Since no item holds a
// null category, nullptr finds nothing.
QTreeWidgetItem* CMatTreeView::ItemOf(const CMatCategory* pCategory) const
{
    for (QTreeWidgetItemIterator it(m_pTree); *it != nullptr; ++it)
    {
        if (CategoryOf(*it) == pCategory)
            return *it;
    }
    return nullptr;
}

// Adds one item and not its subcategories; nothing happens when the parent category has no item.
// The current item stays as it was.
void CMatTreeView::AddItem(CMatCategory* pCategory)
{
    QTreeWidgetItem* parent = pCategory != nullptr ? ItemOf(pCategory->GetParent()) : nullptr;
    if (parent == nullptr)
        return;
    QTreeWidgetItem* item = NewItem(pCategory, m_closedIcon);
    const QSignalBlocker quiet(m_pTree);
    InsertSorted(parent, item);
    FitColumn(item);
    // Takes effect only once the item is in the tree, hence after the insertion.
    item->setExpanded(true);
}

void CMatTreeView::RenameItem(const CMatCategory* pCategory)
{
    QTreeWidgetItem* item = ItemOf(pCategory);
    if (item == nullptr)
        return;
    item->setText(0, ItemText(pCategory->m_szName));
    FitColumn(item);
    const QSignalBlocker quiet(m_pTree);
    if (QTreeWidgetItem* parent = item->parent())
        parent->sortChildren(0, Qt::AscendingOrder); // subtrees and expansion stay
}

// The root item is never removed.
void CMatTreeView::RemoveItem(const CMatCategory* pCategory)
{
    QTreeWidgetItem* item = ItemOf(pCategory);
    if (item == nullptr || item == m_hRootItem)
        return;
    // A current category inside the subtree gives way to the root.
    for (const QTreeWidgetItem* up = m_hCurrentItem; up != nullptr; up = up->parent())
    {
        if (up == item)
        {
            m_hCurrentItem = m_hRootItem;
            break;
        }
    }
    {
        // Deleting the highlighted item makes the tree pick another one, which would otherwise be
        // announced as a choice.
        const QSignalBlocker quiet(m_pTree);
        delete item; // with the items below it
    }
    // Brings the highlight back to the current item, wherever the deletion left it.
    Highlight(m_hCurrentItem);
}

// Moves only the highlight and scrolls to it; m_hCurrentItem stays and the window is not told.
void CMatTreeView::MarkCategory(const CMatCategory* pCategory)
{
    for (QTreeWidgetItemIterator it(m_pTree); *it != nullptr; ++it)
    {
        if (CategoryOf(*it) == pCategory)
        {
            Highlight(*it);
            m_pTree->scrollToItem(*it);
            return;
        }
    }
}
