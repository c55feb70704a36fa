/*
 * Checks the tree of categories and materials held by a CMatDatabase: how entries are linked,
 * removed, renamed, found by type and given paths. Trees are built through the database's own
 * calls, apart from one long chain linked by hand, and are then read back through sibling links,
 * parent links and lookups. The tests keep raw pointers to entries, so a pointer may be followed
 * only until its entry, or a category above it, is deleted.
 */
#include "EngineTestSupport.h"

#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"

namespace
{
// Follows the sibling links from the first child, so the result shows link order and not order of
// creation.
std::vector<std::string> ChildNames(const CMatCategory* pParent)
{
    std::vector<std::string> names;
    for (const CMatCategory* p = pParent->GetFirstChild(); p; p = p->GetNext())
        names.emplace_back(p->GetName());
    return names;
}

// Lists only the category's own materials; those in categories below it are not visited.
std::vector<std::string> MaterialTypes(const CMatCategory* pCategory)
{
    std::vector<std::string> types;
    for (const CMaterial* p = pCategory->GetFirstMaterial(); p; p = p->GetNext())
        types.emplace_back(p->GetType());
    return types;
}
}  // namespace

class CategoryTreeTest : public EngineTest
{
};

TEST_F(CategoryTreeTest, NewCategoriesAndMaterialsGoInFront)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pRoot = db->GetRoot();
    EXPECT_STREQ(pRoot->GetName(), "Material Category");
    for (const char* pszName : {"A", "B", "C"})
        db->AddCategory(pRoot, pszName);
    EXPECT_EQ(ChildNames(pRoot), (std::vector<std::string>{"C", "B", "A"}));
    for (const char* pszType : {"x", "y", "z"})
        ASSERT_TRUE(db->NewMaterial(pRoot, pszType, ""));
    EXPECT_EQ(MaterialTypes(pRoot), (std::vector<std::string>{"z", "y", "x"}));
    CMatCategory* pFirst = pRoot->GetFirstChild();
    EXPECT_EQ(pFirst->GetParent(), pRoot);
    // Going one step forward and one back must return to the start, which shows that inserting in
    // front also set the old first child's back link.
    EXPECT_EQ(pFirst->m_pNext->m_pPrev, pFirst);
    EXPECT_EQ(pFirst->GetDatabase(), db.get());
    // A name of 25 characters is cut to 19, and the category is still created.
    EXPECT_STREQ(db->AddCategory(pRoot, std::string(25, 'n').c_str())->GetName(),
                 std::string(19, 'n').c_str());
}

TEST_F(CategoryTreeTest, AddingARootReplacesTheWholeTree)
{
    auto db = NewDatabaseWithFiles();
    db->NewMaterial(db->AddCategory(db->GetRoot(), "Old"), "Steel", "");
    // A null parent asks for a new root. The old root, the category below it and its material go,
    // so the lookup by type must no longer find Steel either.
    CMatCategory* pRoot = db->AddCategory(nullptr, "New Root");
    EXPECT_EQ(db->GetRoot(), pRoot);
    EXPECT_EQ(pRoot->GetFirstChild(), nullptr);
    EXPECT_EQ(db->FindData("Steel"), nullptr);
}

TEST_F(CategoryTreeTest, DeletingCategoriesRelinksSiblings)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pRoot = db->GetRoot();
    CMatCategory* pA = db->AddCategory(pRoot, "A");
    CMatCategory* pB = db->AddCategory(pRoot, "B");
    CMatCategory* pC = db->AddCategory(pRoot, "C");  // order: C B A
    db->NewMaterial(pB, "m1", "");
    // m2 sits one level below B, so its disappearance later shows that a deletion reaches the
    // whole subtree and the type lookup.
    db->NewMaterial(db->AddCategory(pB, "Below B"), "m2", "");

    // The root and a null pointer are refused with 0, leaving the tree as it was.
    EXPECT_EQ(db->DeleteCategory(pRoot), 0);
    EXPECT_EQ(db->DeleteCategory(nullptr), 0);
    EXPECT_EQ(db->DeleteCategory(pB), 1);  // middle
    EXPECT_EQ(ChildNames(pRoot), (std::vector<std::string>{"C", "A"}));
    // With B gone from C B A, A's back link must lead to C.
    EXPECT_EQ(pA->m_pPrev, pC);
    // Materials that go with their category are not counted here, unlike those removed one at a
    // time through DeleteMaterial.
    EXPECT_EQ(db->m_nDeleted, 0);
    EXPECT_EQ(db->FindData("m1"), nullptr);
    EXPECT_EQ(db->FindData("m2"), nullptr);
    EXPECT_EQ(db->DeleteCategory(pC), 1);  // first child
    EXPECT_EQ(pRoot->GetFirstChild(), pA);
    EXPECT_EQ(pA->m_pPrev, nullptr);
    EXPECT_EQ(db->DeleteCategory(pA), 1);  // last one
    EXPECT_EQ(pRoot->GetFirstChild(), nullptr);
}

TEST_F(CategoryTreeTest, RenameAndFindRespectTheOwningDatabase)
{
    auto db = NewDatabaseWithFiles();
    // Both roots bear the same name, so the refusals below must come from ownership and not from
    // comparing names.
    CMatDatabase other(PathOf("other").c_str(), "Material Category");
    CMatCategory* pRoot = db->GetRoot();
    db->NewMaterial(pRoot, "Steel", "");

    EXPECT_EQ(db->RenameCategory(pRoot, ""), 0);
    EXPECT_EQ(other.RenameCategory(pRoot, "X"), 0);
    // The 30 characters are accepted and cut to 19, as when a category is added; only the empty
    // name is refused.
    EXPECT_EQ(db->RenameCategory(pRoot, std::string(30, 'r').c_str()), 1);
    EXPECT_STREQ(pRoot->GetName(), std::string(19, 'r').c_str());

    EXPECT_NE(db->FindMaterial(pRoot, "Steel"), nullptr);
    // The lookup distinguishes upper and lower case.
    EXPECT_EQ(db->FindMaterial(pRoot, "steel"), nullptr);
    EXPECT_EQ(other.FindMaterial(pRoot, "Steel"), nullptr);
    EXPECT_EQ(db->FindMaterial(nullptr, "Steel"), nullptr);
}

TEST_F(CategoryTreeTest, DeleteMaterialCountsAndRefusesForeignEntries)
{
    auto db = NewDatabaseWithFiles();
    CMatDatabase other(PathOf("other").c_str(), "Material Category");
    CMaterial* pA = db->NewMaterial(db->GetRoot(), "A", "");
    CMaterial* pB = db->NewMaterial(db->GetRoot(), "B", "");
    EXPECT_EQ(other.DeleteMaterial(pA), 0);
    EXPECT_EQ(db->DeleteMaterial(nullptr), 0);
    // New entries go in front, so the order is B A: this removes the end of the chain, and the
    // next call its only remaining entry.
    EXPECT_EQ(db->DeleteMaterial(pA), 1);
    EXPECT_EQ(db->DeleteMaterial(pB), 1);
    EXPECT_EQ(db->m_nDeleted, 2);
    EXPECT_EQ(db->GetRoot()->GetFirstMaterial(), nullptr);
}

TEST_F(CategoryTreeTest, PlacingWithoutADataFileKeepsTheEntryPlaced)
{
    CMatDatabase db(PathOf("nofiles").c_str(), "Material Category");  // nothing on disk
    // The null result reports that nothing was written, yet the entry is already in the tree and
    // in the type lookup. A caller must not take null to mean that nothing was added.
    EXPECT_EQ(db.NewMaterial(db.GetRoot(), "Steel", ""), nullptr);
    CMaterial* pPlaced = db.GetRoot()->GetFirstMaterial();
    ASSERT_TRUE(pPlaced);
    // An offset of -1 marks a record that has no place in the data file yet.
    EXPECT_EQ(pPlaced->m_nOffset, -1);
    EXPECT_EQ(db.FindData("Steel")->GetFirst(), pPlaced);
    EXPECT_EQ(db.NewMaterial(nullptr, "X", ""), nullptr);
    EXPECT_EQ(db.AddMaterial(db.GetRoot(), nullptr), nullptr);

    // A member that joins the unwritten record and is written later gives
    // the record's location to every member.
    std::ofstream(db.GetDataFile(), std::ios::binary);
    // The data file now exists but is empty, so the record lands at offset 0. Both entries share
    // the type Steel and therefore the record.
    CMaterial* pSecond = db.NewMaterial(db.AddCategory(db.GetRoot(), "C"), "Steel", "");
    ASSERT_TRUE(pSecond);
    EXPECT_EQ(pSecond->m_nOffset, 0);
    EXPECT_EQ(pPlaced->m_nOffset, 0);
}

TEST_F(CategoryTreeTest, PathsNameTheCategoriesFromTheRoot)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pMetals = db->AddCategory(db->GetRoot(), "Metals");
    CMatCategory* pSteel = db->AddCategory(pMetals, "Steel");
    // A path starts with a tilde and ends with a backslash; it names the categories but not the
    // material.
    EXPECT_STREQ(db->NewMaterial(pSteel, "1020", "")->GetPath(),
                 "~\\Material Category\\Metals\\Steel\\");
    EXPECT_STREQ(db->NewMaterial(db->GetRoot(), "Top", "")->GetPath(), "~\\Material Category\\");
}

TEST_F(CategoryTreeTest, RenamingACategoryRenamesItInThePathsBelowIt)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pMetals = db->AddCategory(db->GetRoot(), "Metals");
    CMatCategory* pSteel = db->AddCategory(pMetals, "Steel");
    CMaterial* pDeep = db->NewMaterial(pSteel, "1020", "");
    CMaterial* pNear = db->NewMaterial(pMetals, "Brass", "");
    CMaterial* pTop = db->NewMaterial(db->GetRoot(), "Top", "");
    // Paths must follow the rename at any depth below the category, while the entry in the root,
    // outside it, keeps its path.
    ASSERT_EQ(db->RenameCategory(pMetals, "Alloys"), 1);
    EXPECT_STREQ(pDeep->GetPath(), "~\\Material Category\\Alloys\\Steel\\");
    EXPECT_STREQ(pNear->GetPath(), "~\\Material Category\\Alloys\\");
    EXPECT_STREQ(pTop->GetPath(), "~\\Material Category\\");
}

TEST_F(CategoryTreeTest, DeepPathsLeaveOutTheNamesNearestTheRoot)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pCategory = db->GetRoot();
    std::vector<std::string> names;
    for (int nLevel = 1; nLevel <= 12; ++nLevel)
    {
        std::string name = std::to_string(nLevel) + std::string(19, 'x');
        // Cutting to 19 characters gives the longest name kept, so level 1 and level 12 take equal
        // room in the path.
        name.resize(19);
        names.push_back(name);
        pCategory = db->AddCategory(pCategory, name.c_str());
    }
    CMaterial* pEntry = db->NewMaterial(pCategory, "Deep", "");
    std::string expected = "~\\";
    for (const auto& name : names)
        expected += name + "\\";
    // Each level takes 19 characters and a backslash: 2 + 12 * 20 = 242. The root's 17 characters
    // and its backslash would bring that to 260.
    EXPECT_EQ(expected.size(), 2u + 12u * 20u);
    EXPECT_EQ(pEntry->GetPath(), expected);  // the root's name does not fit

    // One level more drops the topmost category as well.
    CMatCategory* pDeeper = db->AddCategory(pCategory, std::string(19, 'y').c_str());
    CMaterial* pDeeperEntry = db->NewMaterial(pDeeper, "Deeper", "");
    // Skipping 2 + 20 characters removes the prefix and the first level. Twelve levels remain, so
    // the length is 242 again.
    EXPECT_EQ(std::string(pDeeperEntry->GetPath()),
              "~\\" + expected.substr(2 + 20) + std::string(19, 'y') + "\\");
}

TEST_F(CategoryTreeTest, HugeChainsAndDeepTreesAreDestroyedWithoutRecursion)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pRoot = db->GetRoot();

    // A million materials in one category, linked directly: the point is the
    // length of the chain, not the data file.
    CMatCategory* pMany = db->AddCategory(pRoot, "Many materials");
    for (int i = 0; i < 1000000; ++i)
    {
        auto* pEntry = new CMaterial("m", "");
        pEntry->m_pCategory = pMany;
        // Inserting in front keeps each step constant in time. Both directions must be linked, as
        // the database's own calls would leave them.
        pEntry->m_pNext = pMany->m_pFirstMaterial;
        if (pMany->m_pFirstMaterial)
            pMany->m_pFirstMaterial->m_pPrev = pEntry;
        pMany->m_pFirstMaterial = pEntry;
    }
    // A million siblings.
    CMatCategory* pWide = db->AddCategory(pRoot, "Wide");
    for (int i = 0; i < 1000000; ++i)
        db->AddCategory(pWide, "s");
    // A hundred thousand levels.
    CMatCategory* pDeep = db->AddCategory(pRoot, "Deep");
    // Each new category becomes the parent of the next, so a recursive destructor would need a
    // stack frame per level.
    for (int i = 0; i < 100000; ++i)
        pDeep = db->AddCategory(pDeep, "d");
    db->NewMaterial(pDeep, "bottom", "");

    // This takes the long material chain by itself; DeleteContents then has to clear the wide and
    // the deep branch and leave no root.
    EXPECT_EQ(db->DeleteCategory(pMany), 1);
    db->DeleteContents();
    EXPECT_EQ(db->GetRoot(), nullptr);
}
