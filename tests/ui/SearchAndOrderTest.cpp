// Search Materials when nothing matches exactly, and the tree's order of
// names with numbers in them.
#include "LibraryFixture.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

class SearchAndOrderTest : public LibraryTest
{
protected:
    void Search(CMatTreeView& tree, const std::string& text)
    {
        DatabaseCommand(tree, ID_TREE_SEARCH_MATERIAL, [this, text] {
            m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, text).Press(ID_OK);
        });
    }
};

TEST_F(SearchAndOrderTest, WithoutAnExactMatchTheTypesThatContainTheTextAreListedWhateverTheirCase)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    CMatListView& list = List(*document);

    Search(tree, "S235");
    EXPECT_EQ(ListRows(list), (std::vector<std::string>{"S235 | ~\\Material Category\\Metals\\Steels\\ | ",
                                                        "S235 | ~\\Material Category\\Shared\\ | "}))
        << "an exact name finds its shared record first, as before";

    Search(tree, "s35");
    EXPECT_EQ(ListRows(list), std::vector<std::string>{"S355 | ~\\Material Category\\Metals\\Steels\\ | "});
    EXPECT_EQ(Frame().MessageText(), "No material type is named exactly \"s35\": listed are the 1 whose type names contain it.");

    Search(tree, "5");
    EXPECT_EQ(ListRows(list).size(), 3u) << "S235 in two categories and S355: type names only";

    DatabaseCommand(tree, ID_TREE_SEARCH_MATERIAL, [this] {
        m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, "glass").Press(ID_OK);
        m_host.ExpectMessage("Couldn't find any material matched.");
    });
    EXPECT_TRUE(m_host.Done());
}

TEST_F(SearchAndOrderTest, AClickOnAResultRowMarksItsCategoryInTheTree)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    CMatListView& list = List(*document);
    Search(tree, "ptfe");
    ASSERT_EQ(list.GetItemCount(), 1);
    QTreeView& rows = *list.ListCtrl();
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualRect(rows.model()->index(0, 0)).center());
    EXPECT_EQ(tree.TreeCtrl()->currentItem(), Item(tree, "Polymers"));
    EXPECT_EQ(tree.CurrentItem(), Item(tree, "")) << "the current category stays";
}

TEST_F(SearchAndOrderTest, SiblingsSortWithTheirNumbersAsNumbers)
{
    const std::string index = SampleLibrary();
    {
        CMatDatabase database(index.c_str());
        ASSERT_TRUE(database.Open(index.c_str()));
        CMatCategory* ceramics = FindCategory(database, "Ceramics");
        for (const char* name : {"category-10", "category-2", "Category-1", "category-02b"})
            database.AddCategory(ceramics, name);
        ASSERT_TRUE(database.Save());
    }
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> lines = TreeLines(Tree(*document));
    const auto ceramics = std::find(lines.begin(), lines.end(), "  Ceramics");
    ASSERT_NE(ceramics, lines.end());
    EXPECT_EQ(std::vector<std::string>(ceramics + 1, ceramics + 5),
              (std::vector<std::string>{"    Category-1", "    category-2", "    category-02b", "    category-10"}));
}
