/*
 * Writes material libraries to disk with the engine, reads them back, and drives the tree and list
 * views of the desktop program for the UI tests. The functions that write or age a library use a
 * database object of their own, which is gone when they return, so a test can then open the same
 * files in the program. The fixture's helpers click as a user would and run the event queue after
 * opening and after clicking, so the views are current when read. Menu helpers queue the expected
 * popup on m_host before the click that opens it.
 */
#include "LibraryFixture.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/MaterialProperty.h"
#include "document/VorlinDoc.h"
#include "formats/ImportFile.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <sstream>

namespace
{

// Loads the record before changing it, so the rows not listed are written back as they were. The
// ASSERTs end only this helper, not the function that called it.
void SetValues(CMatDatabase& database, CMaterial* material, std::initializer_list<std::pair<int, double>> values)
{
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(material->LoadData(file));
    for (const auto& [row, value] : values)
        material->SetValue(row, value);
    // The reading handle is closed before the database writes the same file.
    file.Close();
    ASSERT_TRUE(database.WriteMaterialData(material));
}

} // namespace

std::string WriteSampleLibrary(const std::string& basePath)
{
    CMatDatabase database(basePath.c_str(), "Material Category");
    EXPECT_TRUE(database.CreateFiles(basePath.c_str()));
    CMatCategory* root = database.GetRoot();
    CMatCategory* metals = database.AddCategory(root, "Metals");
    CMatCategory* steels = database.AddCategory(metals, "Steels");
    CMatCategory* aluminium = database.AddCategory(metals, "aluminium");
    CMatCategory* polymers = database.AddCategory(root, "Polymers");
    database.AddCategory(root, "Ceramics");
    CMatCategory* shared = database.AddCategory(root, "Shared");
    database.NewMaterial(metals, "Titanium", "Grade 5");
    CMaterial* s235 = database.NewMaterial(steels, "S235", "Structural steel");
    database.NewMaterial(steels, "S355", "High-strength structural steel");
    database.NewMaterial(steels, "a36", "ASTM A36");
    database.NewMaterial(aluminium, "6061-T6", "Wrought aluminium alloy");
    database.NewMaterial(polymers, "PTFE", "Polytetrafluoroethylene");
    // Comes before the shortcut below, so the values are already in the record that Shared will
    // show.
    SetValues(database, s235, {{ROW_ELASTIC_MODULUS, 2.0e11}, {ROW_POISSON_RATIO, 0.29}});
    // The type name already used under Steels: this entry shares that record, so reading the
    // elastic modulus through Shared gives 2.0e11 as well.
    database.NewMaterial(shared, "S235", "Shortcut of the structural steel");
    EXPECT_TRUE(database.Save());
    // The path is copied into the returned string before the local database is destroyed.
    return database.GetIndexFile();
}

std::string WriteExamplesLibrary(const std::string& basePath)
{
    const CImportFile file = ReadImportFile(std::string(VORLIN_SOURCE_DIR) + "/examples/sample-materials.csv",
                                            ImportFormat::Csv, CImportOptions{});
    CMatDatabase database(basePath.c_str(), "Material Category");
    EXPECT_TRUE(database.CreateFiles(basePath.c_str()));
    for (const CImportMaterial& material : file.materials)
    {
        // The names after the root's, each found or added in turn.
        CMatCategory* category = database.GetRoot();
        const std::vector<std::string>& names = file.paths[material.nPath];
        // Starts at 1 because names[0] is the root itself. For names {root, A, B} the first
        // material adds A and then B below it; a later one with the same path finds both and adds
        // nothing.
        for (std::size_t i = 1; i < names.size(); ++i)
        {
            CMatCategory* child = category->m_pFirstChild;
            // Compares the whole name, case included, so names differing only in case become
            // separate categories.
            while (child != nullptr && names[i] != child->m_szName)
                child = child->m_pNext;
            category = child != nullptr ? child : database.AddCategory(category, names[i].c_str());
        }
        CMaterial* entry = database.NewMaterial(category, material.strType.c_str(), material.strDescription.c_str());
        CBinaryFile data(database.GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_TRUE(entry->LoadData(data));
        data.Close();
        // Values are matched by position: values[i] belongs to MATERIAL_PROPERTIES[i], whose nRow
        // is the row it goes to. The importer's order must therefore stay that of the table.
        for (std::size_t i = 0; i < material.values.size(); ++i)
            entry->SetValue(MATERIAL_PROPERTIES[i].nRow, material.values[i]);
        EXPECT_TRUE(database.WriteMaterialData(entry));
    }
    EXPECT_TRUE(database.Save());
    return database.GetIndexFile();
}

void AgeRecords(const std::string& indexFile)
{
    CMatDatabase database(indexFile.c_str());
    ASSERT_TRUE(database.Open(indexFile.c_str()));
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Update);
    // Walks the records and not the categories, so a record shared by several materials is
    // rewritten once; the first material using it serves to load and write it.
    for (CMatData* record = database.GetDataList()->GetHead(); record != nullptr; record = record->m_pNext)
    {
        CMaterial* entry = record->GetFirst();
        ASSERT_TRUE(entry->LoadData(file));
        // Fields in the order of the C struct tm: second 6, minute 5, hour 4, day 3, month 1
        // counted from 0 (February), year 101 counted from 1900 (2001), then Saturday, day 33 of
        // the year counted from 0, and no summer time.
        record->m_tmUpdated = CMatTime{6, 5, 4, 3, 1, 101, 6, 33, 0};
        ASSERT_TRUE(entry->WriteDataTo(file));
    }
    ASSERT_TRUE(file.Close());
}

// Goes down one level for each part between slashes. An empty path has no parts and gives the
// root; a part without a match makes the category null, which ends the loop.
CMatCategory* FindCategory(const CMatDatabase& database, const std::string& path)
{
    CMatCategory* category = database.GetRoot();
    std::istringstream parts(path);
    for (std::string name; category != nullptr && std::getline(parts, name, '/');)
    {
        CMatCategory* child = category->m_pFirstChild;
        while (child != nullptr && name != child->m_szName)
            child = child->m_pNext;
        category = child;
    }
    return category;
}

// Frees the loaded data again, so each call reads the file afresh and sees what was last written.
// EXPECT is used since ASSERT works only in functions returning void.
double StoredValue(const CMatDatabase& database, CMaterial& material, int row)
{
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    EXPECT_TRUE(material.LoadData(file));
    const double value = material.GetValue(row);
    material.FreeData();
    return value;
}

// The popup menus' texts, each with a key letter of its own within its menu.
const std::vector<std::pair<int, std::string>> LibraryTest::kItemMenu = {
    {ID_TREE_INSERT_CATEGORY, "&Insert a Category..."},
    {ID_TREE_RENAME_CATEGORY, "&Rename a Category..."},
    {ID_TREE_DELETE_CATEGORIES, "&Delete Categories"},
    {0, ""},
    {ID_TREE_ADD_MATERIAL, "Add a &Material..."},
    {0, ""},
    {ID_TREE_PASTE, "&Paste"},
};

// DatabaseCommand checks the popup against this list, so a change to the menu has to be made here
// too.
const std::vector<std::pair<int, std::string>> LibraryTest::kDatabaseMenu = {
    {ID_TREE_SAVE, "&Save"},
    {ID_TREE_SAVE_AS, "Save &As..."},
    {0, ""},
    {ID_TREE_DATABASE_UPDATE, "&Database Update"},
    {0, ""},
    {ID_TREE_SEARCH_MATERIAL, "Searc&h Material..."},
    {0, ""},
    {ID_UNIT_SYSTEM, "&Unit System..."},
};

void LibraryTest::SetUp()
{
    ASSERT_NE(StartAndReveal(), nullptr);
    // A fixed size and a visible window, because the click helpers work with positions in the
    // laid-out viewport.
    Frame().resize(900, 600);
    Frame().show();
}

// GoogleTest calls this even when an ASSERT in SetUp has failed, so the program may not exist.
void LibraryTest::TearDown()
{
    // Whatever a test left changed closes without a question.
    if (!m_pApp)
        return;
    for (const auto& document : m_pApp->DocTemplates().front()->Documents())
        dynamic_cast<CVorlinDoc&>(*document).SetChanged(false);
    m_pApp->CloseAllDocuments();
}

std::string LibraryTest::SampleLibrary(const std::string& name)
{
    return WriteSampleLibrary(Folder() + "/" + name);
}

CVorlinDoc* LibraryTest::Open(const std::string& path)
{
    auto* document = dynamic_cast<CVorlinDoc*>(m_pApp->OpenLibrary(path));
    // Handles pending events, so that the new window is laid out before a test clicks in it.
    QCoreApplication::processEvents();
    return document;
}

CVorlinDoc* LibraryTest::NewDocument()
{
    EXPECT_TRUE(Frame().ExecuteCommand(ID_FILE_NEW));
    QCoreApplication::processEvents();
    return dynamic_cast<CVorlinDoc*>(Frame().ActiveDocument());
}

// Returns a reference, so the document must have a window with a tree.
CMatTreeView& LibraryTest::Tree(const CVorlinDoc& document)
{
    return *FirstTree(document);
}

CMatListView& LibraryTest::List(const CVorlinDoc& document)
{
    return *FirstList(document);
}

// The same descent as FindCategory, but through the displayed texts; an empty tree gives nullptr.
QTreeWidgetItem* LibraryTest::Item(const CMatTreeView& tree, const std::string& path)
{
    QTreeWidgetItem* item = tree.TreeCtrl()->topLevelItem(0);
    std::istringstream parts(path);
    for (std::string name; item != nullptr && std::getline(parts, name, '/');)
    {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < item->childCount() && found == nullptr; ++i)
        {
            if (item->child(i)->text(0).toStdString() == name)
                found = item->child(i);
        }
        item = found;
    }
    return item;
}

// Walks depth first with a stack. Children are pushed last to first, so the first is popped next
// and comes right after its parent. Steels, at depth 2, gets four blanks.
std::vector<std::string> LibraryTest::TreeLines(const CMatTreeView& tree)
{
    std::vector<std::string> lines;
    std::vector<std::pair<QTreeWidgetItem*, int>> pending;
    for (int i = tree.TreeCtrl()->topLevelItemCount() - 1; i >= 0; --i)
        pending.emplace_back(tree.TreeCtrl()->topLevelItem(i), 0);
    while (!pending.empty())
    {
        // A copy, since the entry is popped on the next line.
        const auto [item, depth] = pending.back();
        pending.pop_back();
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + item->text(0).toStdString());
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.emplace_back(item->child(i), depth + 1);
    }
    return lines;
}

std::vector<std::string> LibraryTest::ListRows(const CMatListView& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        std::string text = list.GetItemText(row, 0);
        for (int column = 1; column < 3; ++column)
            text += " | " + list.GetItemText(row, column);
        rows.push_back(text);
    }
    return rows;
}

void LibraryTest::Click(const CMatTreeView& tree, const QTreeWidgetItem* item, Qt::MouseButton button)
{
    ASSERT_NE(item, nullptr);
    // Needed before asking for the rectangle, which is in viewport coordinates: an item scrolled
    // out of view could not be hit.
    tree.TreeCtrl()->scrollToItem(item);
    ClickAt(tree, tree.TreeCtrl()->visualItemRect(item).center(), button);
}

void LibraryTest::ClickAt(const CMatTreeView& tree, QPoint point, Qt::MouseButton button)
{
    QTest::mouseClick(tree.TreeCtrl()->viewport(), button, {}, point);
    QCoreApplication::processEvents();
}

// The popup is answered during the click, so it and whatever `then` expects must be queued first,
// in the order they will appear.
void LibraryTest::ItemCommand(const CMatTreeView& tree, const std::string& path, int id,
                              const std::function<void()>& then)
{
    m_host.ExpectPopupMenu().ExpectItems(kItemMenu).Choose(id);
    if (then)
        then();
    Click(tree, Item(tree, path), Qt::RightButton);
}

void LibraryTest::DatabaseCommand(const CMatTreeView& tree, int id, const std::function<void()>& then)
{
    m_host.ExpectPopupMenu().ExpectItems(kDatabaseMenu).Choose(id);
    if (then)
        then();
    const QWidget& viewport = *tree.TreeCtrl()->viewport();
    // Five pixels above the bottom edge: in a viewport of 300 by 500 that is (150, 495). The items
    // must end above this point, or the click would open the item menu.
    ClickAt(tree, QPoint(viewport.width() / 2, viewport.height() - 5), Qt::RightButton);
}
