#pragma once

// Libraries written with the engine, opened in the desktop program, and the
// views of their windows driven as a user drives them.

#include "ProgramFixture.h"

#include "framework/testing/ScriptedHost.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class CMatCategory;
class CMatDatabase;
class CMatListView;
class CMatTreeView;
class CMaterial;
class CVorlinDoc;
class QTreeWidgetItem;

// Writes the sample library (index and data file) for a base path; the
// index file's path. Categories under "Material Category":
//   Metals (Titanium)
//     Steels (S235 2.0e11 Pa / 0.29, S355, a36)
//     aluminium (6061-T6)
//   Polymers (PTFE)
//   Ceramics
//   Shared (S235, a shortcut of the Steels' record)
std::string WriteSampleLibrary(const std::string& basePath);

// Writes the library of examples/sample-materials.csv (thirteen materials
// with published values in ten categories, as the build's sample library);
// the index file's path.
std::string WriteExamplesLibrary(const std::string& basePath);

// Gives every record of the library the time 3 February 2001 04:05:06, long
// past, so that a record written again with a fresh time shows.
void AgeRecords(const std::string& indexFile);
inline constexpr const char* AGED_TIME = "02/03/2001  04:05:06"; // as the list shows it

// The category of a path below the root ("Metals/Steels"); nullptr when none.
CMatCategory* FindCategory(const CMatDatabase& database, const std::string& path);
// The stored SI value of a row of a material's record, read from the data file.
double StoredValue(const CMatDatabase& database, CMaterial& material, int row);

class LibraryTest : public ProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The sample library in the test's folder; its index file's path.
    std::string SampleLibrary(const std::string& name = "steel");
    // Opens a library as --open and File Open do.
    CVorlinDoc* Open(const std::string& path);
    CVorlinDoc* NewDocument();

    static CMatTreeView& Tree(const CVorlinDoc& document);
    static CMatListView& List(const CVorlinDoc& document);

    // The item of a category path below the root ("" is the root); nullptr when none.
    static QTreeWidgetItem* Item(const CMatTreeView& tree, const std::string& path);
    // The items in display order, each indented by two blanks per level.
    static std::vector<std::string> TreeLines(const CMatTreeView& tree);
    // The rows of the list, columns joined with " | ".
    static std::vector<std::string> ListRows(const CMatListView& list);
    // A mouse click on an item's text, or anywhere in the tree.
    static void Click(const CMatTreeView& tree, const QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton);
    static void ClickAt(const CMatTreeView& tree, QPoint point, Qt::MouseButton button = Qt::LeftButton);
    // The tree's item menu, opened by a right click on an item, or its
    // database menu, opened by one below the items, answered with a
    // command; `then` expects what the command shows.
    void ItemCommand(const CMatTreeView& tree, const std::string& path, int id, const std::function<void()>& then = {});
    void DatabaseCommand(const CMatTreeView& tree, int id, const std::function<void()>& then = {});

    static const std::vector<std::pair<int, std::string>> kItemMenu;
    static const std::vector<std::pair<int, std::string>> kDatabaseMenu;

    fw::testing::ScriptedHost m_host;
};
