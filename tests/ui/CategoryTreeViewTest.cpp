// The category tree of a library window: clicks, both popup menus (from the
// mouse and from the keyboard), the category commands, adding a material,
// search and the unit system, on the sample library.
#include "LibraryFixture.h"

#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

// Each test works on its own freshly opened sample library. What a command will open, be it a
// dialog, message or popup menu, is announced to m_host before the command runs, because the
// command answers it while running.
class CategoryTreeViewTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_pDocument = Open(SampleLibrary());
        ASSERT_NE(m_pDocument, nullptr);
    }

    CMatTreeView& TheTree() const { return Tree(*m_pDocument); }
    CMatListView& TheList() const { return List(*m_pDocument); }
    CMatDatabase& Database() const { return *m_pDocument->GetDatabase(); }
    // Climbs from the current item to the root and puts each name in front: "Steels" becomes
    // "Metals/Steels". The root has no parent and is left out, so the root, or no current item at
    // all, gives an empty string.
    std::string CurrentPath() const
    {
        std::string path;
        for (const QTreeWidgetItem* item = TheTree().CurrentItem(); item != nullptr && item->parent() != nullptr;
             item = item->parent())
            path = item->text(0).toStdString() + (path.empty() ? "" : "/" + path);
        return path;
    }
    // The types of column 0 in row order; the tests compare that order too.
    std::vector<std::string> ListTypes() const
    {
        std::vector<std::string> types;
        for (int row = 0; row < TheList().GetItemCount(); ++row)
            types.push_back(TheList().GetItemText(row, 0));
        return types;
    }
    // Pending events are processed after the key, so that work the tree put off is done before a
    // test looks at the result.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(TheTree().TreeCtrl(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // The new category goes under the current one. A failed assertion ends only this helper, not
    // the test that called it.
    void InsertCategory(const std::string& name)
    {
        m_host.ExpectDialog("Category").Type(IDC_CATEGORY_NAME, name).Press(ID_OK);
        ASSERT_TRUE(m_pDocument->OnCommand(ID_TREE_INSERT_CATEGORY));
    }

    // Set anew by SetUp; this class does not delete it.
    CVorlinDoc* m_pDocument = nullptr;
};

TEST_F(CategoryTreeViewTest, AClickAnywhereOnARowMakesItsCategoryCurrentAndListsIt)
{
    CMatTreeView& tree = TheTree();
    QTreeWidgetItem* metals = Item(tree, "Metals");
    Click(tree, metals);
    EXPECT_EQ(CurrentPath(), "Metals");
    EXPECT_EQ(ListTypes(), std::vector<std::string>{"Titanium"});

    // The expand button of a row counts too, and does its own work as well.
    const QRect row = tree.TreeCtrl()->visualItemRect(metals);
    // Polymers is made current first, so that the click on the expand button of Metals has a
    // change to show.
    Click(tree, Item(tree, "Polymers"));
    // Half an indentation left of the row's own rectangle is the middle of its expand button.
    ClickAt(tree, QPoint(row.left() - tree.TreeCtrl()->indentation() / 2, row.center().y()));
    EXPECT_EQ(CurrentPath(), "Metals");
    // Metals was expanded, so the button closed it. With its children hidden, Metals is the row
    // right below Ceramics for the arrow keys that follow.
    EXPECT_FALSE(metals->isExpanded());

    // The arrow keys move the current category with the highlight: the list
    // shows what the tree highlights, and a new category goes there.
    Click(tree, Item(tree, "Ceramics"));
    PressKey(Qt::Key_Down);
    EXPECT_EQ(tree.TreeCtrl()->currentItem(), metals);
    EXPECT_EQ(CurrentPath(), "Metals");
    EXPECT_EQ(ListTypes(), std::vector<std::string>{"Titanium"});
    PressKey(Qt::Key_Up);
    EXPECT_EQ(CurrentPath(), "Ceramics");
    EXPECT_TRUE(ListTypes().empty());
    // Ceramics was reached with the arrow key, not a click, so finding Glass under it proves that
    // commands follow the keyboard as well.
    InsertCategory("Glass");
    EXPECT_NE(FindCategory(Database(), "Ceramics/Glass"), nullptr);

    // A click on another row's expand button leaves that row highlighted and listed.
    Click(tree, Item(tree, "Polymers"));
    // Measured again because the new Glass row can push Metals down from where it was.
    const QRect moved = tree.TreeCtrl()->visualItemRect(metals);
    ClickAt(tree, QPoint(moved.left() - tree.TreeCtrl()->indentation() / 2, moved.center().y()));
    EXPECT_TRUE(metals->isExpanded());
    EXPECT_EQ(tree.TreeCtrl()->currentItem(), metals);
    EXPECT_EQ(ListTypes(), std::vector<std::string>{"Titanium"});
}

TEST_F(CategoryTreeViewTest, ARightClickOpensTheItemMenuOnACategoryAndTheDatabaseMenuElsewhere)
{
    CMatTreeView& tree = TheTree();
    m_host.ExpectPopupMenu().ExpectItems(kItemMenu).Dismiss();
    Click(tree, Item(tree, "Metals/Steels"), Qt::RightButton);
    EXPECT_EQ(CurrentPath(), "Metals/Steels");
    EXPECT_EQ(tree.TreeCtrl()->currentItem(), Item(tree, "Metals/Steels")) << "highlighted";
    // Here a36 comes after the capitals, while the tree puts aluminium before Steels: the two
    // views are expected in different orders.
    EXPECT_EQ(ListTypes(), (std::vector<std::string>{"S235", "S355", "a36"}));

    m_host.ExpectPopupMenu().ExpectItems(kDatabaseMenu).Dismiss();
    const QWidget& viewport = *tree.TreeCtrl()->viewport();
    // Five pixels above the lower edge of the viewport lies below the last row, so the click meets
    // no category. The database menu opens and the current category with its list stays as it was.
    ClickAt(tree, QPoint(viewport.width() / 2, viewport.height() - 5), Qt::RightButton);
    EXPECT_EQ(CurrentPath(), "Metals/Steels");
    EXPECT_EQ(ListTypes().size(), 3u);
    EXPECT_FALSE(m_pDocument->IsChanged());
}

TEST_F(CategoryTreeViewTest, TheMenuKeysActAsARightClickOnTheHighlightedCategory)
{
    CMatTreeView& tree = TheTree();
    // The Menu key and Shift+F10 go through the same steps, one round each.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Menu, {}}, {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys)
    {
        // Puts both rounds at the same starting row. Metals is expanded here, so two steps down
        // reach its first child, aluminium.
        Click(tree, Item(tree, "Ceramics"));
        PressKey(Qt::Key_Down); // the highlight on Metals, Ceramics still current
        PressKey(Qt::Key_Down); // aluminium
        m_host.ExpectPopupMenu().ExpectItems(kItemMenu).Dismiss();
        PressKey(key, modifiers);
        EXPECT_EQ(CurrentPath(), "Metals/aluminium");
        EXPECT_EQ(ListTypes(), std::vector<std::string>{"6061-T6"});
        const QRect item = tree.TreeCtrl()->visualItemRect(Item(tree, "Metals/aluminium"));
        // The rectangle is extended by one pixel at the bottom, so a point just under the row
        // counts as at the item: for a row covering y 40 to 59, y 60 still passes.
        EXPECT_TRUE(item.adjusted(0, 0, 0, 1).contains(tree.MenuPointOf(Item(tree, "Metals/aluminium"))))
            << "the menu opens at the item";
    }
}

TEST_F(CategoryTreeViewTest, InsertACategoryRefusesEmptyAndSameNamesAndSelectsTheNewOne)
{
    CMatTreeView& tree = TheTree();
    Click(tree, Item(tree, "Metals"));
    m_host.ExpectDialog("Category").Press(ID_CANCEL);
    // OnCommand returns true for a cancelled dialog too; it tells that the command was handled,
    // not that a category was added.
    ASSERT_TRUE(m_pDocument->OnCommand(ID_TREE_INSERT_CATEGORY));
    EXPECT_FALSE(m_pDocument->IsChanged()) << "cancelled";

    const struct
    {
        std::string name;
        std::string message;
    } refused[] = {{"", "Category could not be an empty string."},
                   {"Steels", "You have a same sibling category; cammand ignore."}};
    for (const auto& [name, message] : refused)
    {
        // Cleared in each round, because a refused name is expected to mark the document changed,
        // unlike a cancelled dialog. Without the reset the second round would pass on the flag
        // left by the first.
        m_pDocument->SetChanged(false);
        m_host.ExpectDialog("Category").Type(IDC_CATEGORY_NAME, name).Press(ID_OK);
        m_host.ExpectMessage(message);
        ASSERT_TRUE(m_pDocument->OnCommand(ID_TREE_INSERT_CATEGORY));
        EXPECT_TRUE(m_pDocument->IsChanged()) << name;
    }

    // Accepted next to "Steels", which was refused just above: the check for equal sibling names
    // is case sensitive.
    InsertCategory("steels"); // differs in case only
    QTreeWidgetItem* added = Item(tree, "Metals/steels");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tree.CurrentItem(), added);
    EXPECT_EQ(tree.TreeCtrl()->currentItem(), added);
    EXPECT_TRUE(added->isExpanded());
    EXPECT_TRUE(ListTypes().empty());
    EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"Material Category", "  Ceramics", "  Metals", "    aluminium",
                                                         "    Steels", "    steels", "  Polymers", "  Shared"}));
    // The closed folder even while selected, until the tree is built again.
    const QIcon icon = added->icon(0);
    // An icon without an image of its own for the selected state gives the same pixels in both
    // modes. Steels, built along with the whole tree, has a separate selected image, so its two
    // differ.
    EXPECT_EQ(icon.pixmap(16, 15, QIcon::Selected).toImage(), icon.pixmap(16, 15, QIcon::Normal).toImage());
    const QIcon built = Item(tree, "Metals/Steels")->icon(0);
    EXPECT_NE(built.pixmap(16, 15, QIcon::Selected).toImage(), built.pixmap(16, 15, QIcon::Normal).toImage());
    // The item leads back to the very category object stored in the database, not to one that
    // merely has the same name.
    EXPECT_EQ(CMatTreeView::CategoryOf(added), FindCategory(Database(), "Metals/steels"));

    // No name is cut short: the column is as wide as its widest row.
    QTreeWidget& control = *tree.TreeCtrl();
    // QTreeView makes sizeHintForColumn protected while its base class has it public. The cast
    // gets access, and the virtual call still runs the tree's own version.
    EXPECT_GE(control.header()->sectionSize(0), static_cast<QAbstractItemView&>(control).sizeHintForColumn(0));
    // A name longer than those already shown, so the column has to grow for the second check to
    // hold.
    InsertCategory("Wrought alloys 6xxx");
    EXPECT_GE(control.header()->sectionSize(0), static_cast<QAbstractItemView&>(control).sizeHintForColumn(0));
}

TEST_F(CategoryTreeViewTest, RenameResortsTheSiblingsAndSearchShowsTheNewPath)
{
    CMatTreeView& tree = TheTree();
    // The function passed in announces the dialog the command will open. The dialog must come up
    // with the old name filled in.
    ItemCommand(tree, "Metals/Steels", ID_TREE_RENAME_CATEGORY, [this] {
        m_host.ExpectDialog("Category").ExpectText(IDC_CATEGORY_NAME, "Steels").Type(IDC_CATEGORY_NAME, "Alloy steels").Press(ID_OK);
    });
    EXPECT_TRUE(m_pDocument->IsChanged());
    // Steels stood after aluminium; as "Alloy steels" it comes before it, so the item has moved
    // among its siblings.
    EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"Material Category", "  Ceramics", "  Metals", "    Alloy steels",
                                                         "    aluminium", "  Polymers", "  Shared"}));
    EXPECT_EQ(CurrentPath(), "Metals/Alloy steels");

    m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, "S235").Press(ID_OK);
    m_pDocument->OnCommand(ID_TREE_SEARCH_MATERIAL);
    // S235 is in two categories of the sample, the renamed one and Shared, so the search lists two
    // rows with the path in column 1.
    ASSERT_EQ(TheList().GetItemCount(), 2);
    std::vector<std::string> paths = {TheList().GetItemText(0, 1), TheList().GetItemText(1, 1)};
    // Sorted so that the test does not depend on the order in which the search finds them.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"~\\Material Category\\Metals\\Alloy steels\\",
                                               "~\\Material Category\\Shared\\"}));

    m_pDocument->SetChanged(false);
    m_host.ExpectDialog("Category").Type(IDC_CATEGORY_NAME, "").Press(ID_OK);
    m_host.ExpectMessage("Category name can not be a empty string.");
    // Sent without selecting anything first: the search left "Alloy steels" current, so the empty
    // name is offered for that category. It is refused and the old name stays, yet the document
    // counts as changed.
    ASSERT_TRUE(m_pDocument->OnCommand(ID_TREE_RENAME_CATEGORY));
    EXPECT_TRUE(m_pDocument->IsChanged());
    EXPECT_NE(Item(tree, "Metals/Alloy steels"), nullptr);
}

TEST_F(CategoryTreeViewTest, DeleteRemovesTheSubtreeButNeverTheRoot)
{
    CMatTreeView& tree = TheTree();
    // The empty path stands for the root. The command leaves all seven rows of the sample in
    // place.
    ItemCommand(tree, "", ID_TREE_DELETE_CATEGORIES);
    EXPECT_TRUE(m_pDocument->IsChanged()) << "marked all the same";
    EXPECT_EQ(TreeLines(tree).size(), 7u);

    // Metals takes aluminium and Steels with it, so three of the seven rows go and four are left.
    ItemCommand(tree, "Metals", ID_TREE_DELETE_CATEGORIES);
    EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"Material Category", "  Ceramics", "  Polymers", "  Shared"}));
    EXPECT_EQ(FindCategory(Database(), "Metals"), nullptr);
    // Metals was current and no longer exists, so the current category falls back to the root,
    // whose own list is empty.
    EXPECT_EQ(tree.CurrentItem(), tree.RootItem());
    EXPECT_TRUE(ListTypes().empty());
}

TEST_F(CategoryTreeViewTest, AddAMaterialAsksAboutSharingAndRefusesTheSameTypeInOneCategory)
{
    CMatTreeView& tree = TheTree();
    // A shared type: "No" adds nothing, "Yes" adds a shortcut to its record.
    for (const int answer : {ID_CANCEL, ID_OK})
    {
        ItemCommand(tree, "Polymers", ID_TREE_ADD_MATERIAL, [this, answer] {
            m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "S235").Type(IDC_MAT_DESCRIPTION, "Reused").Press(ID_OK);
            m_host.ExpectDialog("Confirmation of Data Sharing").ExpectText(IDC_DATA_SHARE_TYPE, "S235").Press(answer);
        });
    }
    EXPECT_EQ(ListTypes(), (std::vector<std::string>{"PTFE", "S235"}));
    CMaterial* shortcut = Database().FindMaterial(FindCategory(Database(), "Polymers"), "S235");
    ASSERT_NE(shortcut, nullptr);
    // Compares pointers: the shortcut refers to the one record of S235 instead of a copy, which is
    // why the modulus below is the existing value of 2.0e11.
    EXPECT_EQ(shortcut->GetShared(), Database().FindData("S235"));
    EXPECT_EQ(StoredValue(Database(), *shortcut, ROW_ELASTIC_MODULUS), 2.0e11);

    // A new type has a record of its own, all values 0.
    ItemCommand(tree, "Polymers", ID_TREE_ADD_MATERIAL, [this] {
        m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "PEEK").Press(ID_OK);
    });
    CMaterial* peek = Database().FindMaterial(FindCategory(Database(), "Polymers"), "PEEK");
    ASSERT_NE(peek, nullptr);
    EXPECT_EQ(StoredValue(Database(), *peek, ROW_POISSON_RATIO), 0.0);
    EXPECT_EQ(ListTypes(), (std::vector<std::string>{"PEEK", "PTFE", "S235"}));

    // The flag is still set from the additions above, so it is cleared to show that the refused
    // duplicate sets it again.
    m_pDocument->SetChanged(false);
    ItemCommand(tree, "Polymers", ID_TREE_ADD_MATERIAL, [this] {
        // PTFE is already in Polymers, so the message about the same type comes up and no question
        // about sharing is expected.
        m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "PTFE").Press(ID_OK);
        m_host.ExpectMessage("System detected that you have the same material type in the category.");
    });
    EXPECT_TRUE(m_pDocument->IsChanged());

    // A data file that cannot be written is named; the list shows the category as it now is.
    const std::string data = m_pDocument->GetDataFileName();
    // Done only after the additions above, which store values and so need the data file.
    ASSERT_TRUE(std::filesystem::remove(data));
    ItemCommand(tree, "Ceramics", ID_TREE_ADD_MATERIAL, [this, data] {
        m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "Zirconia").Press(ID_OK);
        m_host.ExpectMessage("The values of the new material could not be written to the data file:\n" + data);
    });
    // Zirconia is listed although its values could not be written: the failure does not take the
    // material out of the category again.
    EXPECT_EQ(ListTypes(), std::vector<std::string>{"Zirconia"});

    // A library never saved has no data file for the values yet.
    CVorlinDoc* untitled = NewDocument();
    // No type dialog is expected here: the message comes up in its place, and the untitled library
    // stays unchanged.
    ItemCommand(Tree(*untitled), "", ID_TREE_ADD_MATERIAL, [this] {
        m_host.ExpectMessage("Create a new database with File\\Save As... before you add any material.");
    });
    EXPECT_FALSE(untitled->IsChanged());
}

// A part of a name in any case finds by containment (SearchAndOrderTest).
TEST_F(CategoryTreeViewTest, SearchFindsTheWholeTypeNameAndNothingForAnEmptyOrUnknownText)
{
    CMatTreeView& tree = TheTree();
    // An empty text finds nothing rather than everything, and gives the same message as an unknown
    // one.
    for (const std::string text : {"glass", ""})
    {
        DatabaseCommand(tree, ID_TREE_SEARCH_MATERIAL, [this, text] {
            m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, text).Press(ID_OK);
            m_host.ExpectMessage("Couldn't find any material matched.");
        });
    }
    DatabaseCommand(tree, ID_TREE_SEARCH_MATERIAL, [this] {
        m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, "PTFE").Press(ID_OK);
    });
    // PTFE is in one category, so there is one row, with the category's path in column 1.
    ASSERT_EQ(TheList().GetItemCount(), 1);
    EXPECT_EQ(TheList().GetItemText(0, 1), "~\\Material Category\\Polymers\\");
    EXPECT_EQ(tree.CurrentItem(), tree.RootItem()) << "the search leaves the current category";
    EXPECT_FALSE(m_pDocument->IsChanged());
}

TEST_F(CategoryTreeViewTest, UnitSystemShowsTheLibrarysSystemAndStoresTheChosenOne)
{
    CMatTreeView& tree = TheTree();
    DatabaseCommand(tree, ID_UNIT_SYSTEM, [this] {
        // Another system is picked and then cancelled, so the checks below show that the choice is
        // stored on OK and not when the button is pressed.
        m_host.ExpectDialog("Unit Systems").ExpectChecked(IDC_UNIT_SI_METER).Press(IDC_UNIT_US_INCH).Press(ID_CANCEL);
    });
    EXPECT_FALSE(m_pDocument->IsChanged());
    EXPECT_EQ(Database().GetUnitSystem(), 0);

    m_host.ExpectDialog("Unit Systems").Press(IDC_UNIT_US_INCH).Press(ID_OK);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_UNIT_SYSTEM)); // the Edit menu's, through the document
    EXPECT_TRUE(m_pDocument->IsChanged());
    // In these checks 0 goes with the SI metre button and 4 with the US inch button.
    EXPECT_EQ(Database().GetUnitSystem(), 4);
    // Opened once more only to see that the dialog now starts from the stored system; cancelling
    // leaves it alone.
    m_host.ExpectDialog("Unit Systems").ExpectChecked(IDC_UNIT_US_INCH).Press(ID_CANCEL);
    m_pDocument->OnCommand(ID_UNIT_SYSTEM);
}

TEST_F(CategoryTreeViewTest, SaveFromTheDatabaseMenuWritesTheLibrary)
{
    CMatTreeView& tree = TheTree();
    // Nothing has been clicked yet, so the new category goes directly under the root, where the
    // last check looks for it.
    InsertCategory("Glass");
    DatabaseCommand(tree, ID_TREE_SAVE);
    EXPECT_FALSE(m_pDocument->IsChanged());
    // A second database object reads the files from disk, so it can find Glass only if the save
    // really wrote it.
    CMatDatabase stored(m_pDocument->GetIndexFileName());
    ASSERT_TRUE(stored.Open(m_pDocument->GetIndexFileName()));
    EXPECT_NE(FindCategory(stored, "Glass"), nullptr);
}
