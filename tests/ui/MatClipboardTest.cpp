// The edit buffer on its own: its list of copies, its kinds and what it
// remembers of the last edit.
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/MatClipboard.h"
#include "document/VorlinDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Walks the copies with First and Next and so moves the clipboard's own position, leaving it past
// the last copy. That is why the parameter is not const.
std::vector<std::string> Types(CMatClipboard& clipboard)
{
    std::vector<std::string> types;
    for (CMaterial* copy = clipboard.First(); copy != nullptr; copy = clipboard.Next())
        types.emplace_back(copy->GetType());
    return types;
}

} // namespace

// First and Next must give null on an empty buffer, as loops like the one in Types end on it.
TEST(MatClipboard, StartsEmptyWithKindMinusOneAndNoOrigin)
{
    CMatClipboard clipboard;
    EXPECT_TRUE(clipboard.IsEmpty());
    EXPECT_EQ(clipboard.GetKind(), CMatClipboard::KIND_START);
    EXPECT_EQ(clipboard.GetDocument(), nullptr);
    EXPECT_EQ(clipboard.GetCategory(), nullptr);
    EXPECT_EQ(clipboard.First(), nullptr);
    EXPECT_EQ(clipboard.Next(), nullptr);
}

TEST(MatClipboard, CopiesGoToTheFrontAndAreVisitedFromTheLastAdded)
{
    CMatClipboard clipboard;
    // Each copy goes in before the earlier ones, so S235, S355, a36 is read back as a36, S355,
    // S235.
    for (const char* type : {"S235", "S355", "a36"})
        clipboard.AddFront(std::make_unique<CMaterial>(type, ""));
    // A null copy must not be stored: it would end a walk early, because null marks the end. The
    // three types read below show that it was ignored.
    clipboard.AddFront(nullptr); // nothing to hold
    EXPECT_FALSE(clipboard.IsEmpty());
    EXPECT_EQ(Types(clipboard), (std::vector<std::string>{"a36", "S355", "S235"}));
    // Relies on Types having just walked to the end.
    EXPECT_EQ(clipboard.Next(), nullptr) << "past the end stays there";
    EXPECT_EQ(Types(clipboard).size(), 3u) << "First starts over";
}

TEST(MatClipboard, ClearDropsTheCopiesKindAndDocumentButKeepsTheCategory)
{
    CMatDatabase database("lib", "Material Category");
    CVorlinDoc document;
    // Declared last and so destroyed first, while the document and the category it points to still
    // exist.
    CMatClipboard clipboard;
    clipboard.AddFront(std::make_unique<CMaterial>("S235", ""));
    clipboard.SetKind(CMatClipboard::KIND_CUT);
    clipboard.SetDocument(&document);
    clipboard.SetCategory(database.GetRoot());
    clipboard.Clear();
    EXPECT_TRUE(clipboard.IsEmpty());
    EXPECT_EQ(clipboard.First(), nullptr);
    EXPECT_EQ(clipboard.GetKind(), CMatClipboard::KIND_CLEARED);
    EXPECT_EQ(clipboard.GetDocument(), nullptr);
    // The category outlives Clear, so the buffer still points into the database. ForgetCategory
    // and ForgetDocument are what drop this pointer, as the next test shows.
    EXPECT_EQ(clipboard.GetCategory(), database.GetRoot());
}

TEST(MatClipboard, ForgetsItsOriginForItsDocumentAndForItsCategoryOrOneAboveItOnly)
{
    CMatDatabase database("lib", "Material Category");
    CMatCategory* metals = database.AddCategory(database.GetRoot(), "Metals");
    CMatCategory* steels = database.AddCategory(metals, "Steels");
    CMatCategory* polymers = database.AddCategory(database.GetRoot(), "Polymers");
    CVorlinDoc document;
    CVorlinDoc other;
    CMatClipboard clipboard;
    // Puts back one copy and a full origin before each case, since the case before may have
    // dropped them. Clear comes first because AddFront adds to what is already there.
    auto fill = [&] {
        clipboard.Clear();
        clipboard.AddFront(std::make_unique<CMaterial>("S235", ""));
        clipboard.SetKind(CMatClipboard::KIND_PASTE);
        clipboard.SetDocument(&document);
        clipboard.SetCategory(steels);
    };
    // Each case sets either the closing document or the deleted category, and the other is null;
    // the loop picks the call by that.
    const struct
    {
        const char* name;
        CVorlinDoc* closing;
        CMatCategory* deleted;
        bool forgets;
    } cases[] = {
        {"another document closes", &other, nullptr, false},
        {"its document closes", &document, nullptr, true},
        {"a category beside it goes", nullptr, polymers, false},
        {"its own category goes", nullptr, steels, true},
        {"the category above it goes", nullptr, metals, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fill();
        // Only the buffer is told: the categories stay in the database, so Steels is still below
        // Metals when ForgetCategory(metals) has to recognise it.
        if (c.closing != nullptr)
            clipboard.ForgetDocument(c.closing);
        else
            clipboard.ForgetCategory(c.deleted);
        // Document and category are forgotten together, whichever of the two went: closing the
        // document drops the category too, and deleting Metals also drops the document.
        EXPECT_EQ(clipboard.GetDocument() == nullptr, c.forgets);
        EXPECT_EQ(clipboard.GetCategory() == nullptr, c.forgets);
        EXPECT_EQ(clipboard.GetKind(), CMatClipboard::KIND_PASTE) << "the copies stay pasteable";
        EXPECT_FALSE(clipboard.IsEmpty());
    }
}
