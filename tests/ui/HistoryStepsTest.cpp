// Every kind of change the history holds, made through the program as a
// user makes it, then undone and redone: after each, the library is saved
// and read back from its files with vorlin-tool (tree, descriptions,
// values, times, unit system), and the window's tree is compared too. Some
// have a Database Update or a Save As between, which rewrite the data file.
#include "LibraryFixture.h"
#include "ToolRunner.h"

#include "database/BinaryFile.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/HistoryStep.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "framework/FileDialog.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>

namespace
{

constexpr const char* kShare = "Confirmation of Data Sharing";

// A second library with two types the first has not.
std::string WriteImportLibrary(const std::string& base)
{
    CMatDatabase database(base.c_str(), "Material Category");
    EXPECT_TRUE(database.CreateFiles(base.c_str()));
    CMatCategory* imports = database.AddCategory(database.GetRoot(), "Imports");
    for (const char* type : {"X10", "X20"})
    {
        CMaterial* entry = database.NewMaterial(imports, type, "imported");
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_TRUE(entry->LoadData(file));
        entry->SetValue(ROW_MASS_DENSITY, type[1] == '1' ? 1000.0 : 2000.0);
        file.Close();
        EXPECT_TRUE(database.WriteMaterialData(entry));
    }
    EXPECT_TRUE(database.Save());
    return database.GetIndexFile();
}

struct Snapshot
{
    std::string files; // vorlin-tool info and export (JSON)
    std::vector<std::string> tree;   // the window's tree
    std::vector<std::string> memory; // the document's library, as the lists show it
    bool operator==(const Snapshot&) const = default;
};

// Each material of the library in memory with the texts and the time a list shows.
std::vector<std::string> MemoryLines(const CMatDatabase& database)
{
    std::vector<std::string> lines;
    WalkCategories(database.GetRoot(), [&lines](CMatCategory* category) {
        lines.emplace_back(category->GetName());
        for (const CMaterial* entry = category->GetFirstMaterial(); entry != nullptr; entry = entry->GetNext())
            lines.push_back(std::string("  ") + entry->GetType() + " | " + entry->GetDescription() + " | " +
                            entry->GetTime()->FormatListTime() + " | " + entry->GetCheckIn());
        return true;
    });
    return lines;
}

void PrintTo(const Snapshot& snapshot, std::ostream* out)
{
    *out << snapshot.files;
    for (const std::string& line : snapshot.tree)
        *out << "\n  tree: " << line;
    for (const std::string& line : snapshot.memory)
        *out << "\n  memory: " << line;
}

// What info says of the content, without the size of the data file and its
// unused records: an undo may append a record, and leaves the one it
// replaces unused until a compaction.
std::string ContentLines(const std::string& info)
{
    std::istringstream lines(info);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.starts_with("data file size:") && !line.starts_with("unused records:"))
            kept += line + "\n";
    }
    return kept;
}

} // namespace

class HistoryStepsTest : public LibraryTest
{
protected:
    void Activate(const CVorlinDoc& document) const
    {
        Frame().ActivateChildFrame(*document.Frames().front());
        QCoreApplication::processEvents();
    }
    void Show(const CVorlinDoc& document, const std::string& path) const
    {
        Activate(document);
        Click(Tree(document), Item(Tree(document), path));
    }
    static void Select(const CVorlinDoc& document, const std::vector<std::string>& types)
    {
        const CMatListView& list = List(document);
        QItemSelectionModel& selection = *list.ListCtrl()->selectionModel();
        selection.clearSelection();
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            if (std::ranges::find(types, list.GetItemText(row, 0)) != types.end())
                selection.select(list.Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Clicks a row of the list, as before Edit and Rename.
    static void ClickRow(const CVorlinDoc& document, const std::string& type)
    {
        const CMatListView& list = List(document);
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            if (list.GetItemText(row, 0) == type)
            {
                QTest::mouseClick(list.ListCtrl()->viewport(), Qt::LeftButton, {},
                                  list.ListCtrl()->visualRect(list.Model().index(row, 0)).center());
                return;
            }
        }
        ADD_FAILURE() << type;
    }
    bool Run(int id) const { return Frame().ExecuteCommand(id); }
    std::string MenuText(int id) const
    {
        const fw::CommandState state = Frame().QueryCommand(id);
        return state.Text() ? *state.Text() : std::string();
    }

    // Saves the library and reads it back from its files.
    Snapshot Capture(const CVorlinDoc& document)
    {
        Activate(document);
        EXPECT_TRUE(Run(ID_FILE_SAVE));
        const CToolRun info = RunToolWith(std::vector<std::string>{"info", document.GetIndexFileName()}, Folder());
        const CToolRun run = RunToolWith(std::vector<std::string>{"export", document.GetIndexFileName(), "--format", "json"}, Folder());
        EXPECT_EQ(info.nExit, 0) << info.strErr;
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        return {ContentLines(info.strOut) + run.strOut, TreeLines(Tree(document)), MemoryLines(*document.GetDatabase())};
    }

    CVorlinDoc* OpenAged(const std::string& name)
    {
        const std::string index = SampleLibrary(name);
        AgeRecords(index);
        return Open(index);
    }
};

TEST_F(HistoryStepsTest, EveryKindOfChangeUndoesAndRedoesToTheFilesItHadBeforeAndAfter)
{
    CVorlinDoc* imports = Open(WriteImportLibrary(Folder() + "/imports"));
    ASSERT_NE(imports, nullptr);
    CVorlinDoc* document = nullptr;
    const auto editModulus = [&] {
        Show(*document, "Metals/Steels");
        ClickRow(*document, "S235"); // shared with Shared/S235
        m_host.ExpectPropertySheet("S235").Type(IDC_MODULUS, "1.5e+11").Type(IDC_POISSON, "0.31").Press(ID_OK);
        ASSERT_TRUE(List(*document).OnCommand(ID_LIST_EDIT));
    };
    const auto rename = [&](const std::string& type, const char* pszNewType) {
        Show(*document, "Metals/Steels");
        ClickRow(*document, type);
        m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, pszNewType).Type(IDC_MAT_DESCRIPTION, "New words").Press(ID_OK);
        if (type != pszNewType)
            m_host.ExpectDialog("Confirmation of Shortcut Rename").Press(ID_OK);
        ASSERT_TRUE(List(*document).OnCommand(ID_LIST_RENAME));
    };
    const auto categoryName = [&](const std::string& path, int id, const char* pszName) {
        Activate(*document);
        ItemCommand(Tree(*document), path, id,
                    [&] { m_host.ExpectDialog("Category").Type(IDC_CATEGORY_NAME, pszName).Press(ID_OK); });
    };
    const auto addMaterial = [&](const std::string& path, const char* pszType, bool bShared) {
        Activate(*document);
        ItemCommand(Tree(*document), path, ID_TREE_ADD_MATERIAL, [&] {
            m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, pszType).Type(IDC_MAT_DESCRIPTION, "added").Press(ID_OK);
            if (bShared)
                m_host.ExpectDialog(kShare).Press(ID_OK);
        });
    };
    const auto remove = [&](int id, const std::vector<std::string>& types) {
        Show(*document, "Metals/Steels");
        Select(*document, types);
        if (id == ID_EDIT_DELETE_MATERIALS)
            m_host.ExpectDialog("Deletion Confirmation").Press(ID_OK);
        ASSERT_TRUE(Run(id));
    };
    const auto paste = [&](const CVorlinDoc& from, const std::string& fromPath, const std::vector<std::string>& types,
                           bool bShared) {
        Show(from, fromPath);
        Select(from, types);
        ASSERT_TRUE(Run(ID_EDIT_COPY));
        Show(*document, "Ceramics");
        if (bShared)
            m_host.ExpectDialog(kShare).Press(IDC_YES_TO_ALL);
        ASSERT_TRUE(Run(ID_EDIT_PASTE));
    };

    // What happens to the files before the undo and before the redo.
    enum class Between
    {
        Nothing,
        DatabaseUpdate,
        SaveAs,
    };
    const struct
    {
        const char* name; // as the Edit menu names the change
        const char* what;
        std::function<void()> make;
        Between between = Between::Nothing;
    } changes[] = {
        {"Edit", "values of a shared record", editModulus},
        {"Rename", "a description", [&] { rename("S355", "S355"); }},
        {"Rename", "a shared type", [&] { rename("S235", "S275"); }},
        {"Rename a Category", "a category", [&] { categoryName("Metals/Steels", ID_TREE_RENAME_CATEGORY, "Steel grades"); }},
        {"Insert a Category", "a category", [&] { categoryName("Metals", ID_TREE_INSERT_CATEGORY, "Cast"); }},
        {"Delete Categories", "a subtree, one record staying with its shortcut",
         [&] {
             Activate(*document);
             ItemCommand(Tree(*document), "Metals", ID_TREE_DELETE_CATEGORIES);
         }},
        {"Delete Categories", "the same, the library updated between", [&] {
             Activate(*document);
             ItemCommand(Tree(*document), "Metals", ID_TREE_DELETE_CATEGORIES);
         },
         Between::DatabaseUpdate},
        {"Add a Material", "a new type", [&] { addMaterial("Polymers", "PEEK", false); }},
        {"Add a Material", "a shortcut", [&] { addMaterial("Ceramics", "PTFE", true); }},
        {"Delete Materials", "two of three", [&] { remove(ID_EDIT_DELETE_MATERIALS, {"S355", "a36"}); }},
        {"Delete Materials", "the same, the library updated between",
         [&] { remove(ID_EDIT_DELETE_MATERIALS, {"S355", "a36"}); }, Between::DatabaseUpdate},
        {"Delete Materials", "the same, saved under new names between",
         [&] { remove(ID_EDIT_DELETE_MATERIALS, {"S355", "a36"}); }, Between::SaveAs},
        {"Cut", "a shared type's entry", [&] { remove(ID_EDIT_CUT, {"S235"}); }},
        {"Paste", "shortcuts", [&] { paste(*document, "Metals/Steels", {"S235", "S355", "a36"}, true); }},
        {"Paste", "new types from another library", [&] { paste(*imports, "Imports", {"X10", "X20"}, false); }},
        {"Paste", "the same, the library updated between",
         [&] { paste(*imports, "Imports", {"X10", "X20"}, false); }, Between::DatabaseUpdate},
        {"Unit System", "from the keyboard",
         [&] {
             Activate(*document);
             m_host.ExpectDialog("Unit Systems").PressKey(Qt::Key_Down).PressEnter();
             ASSERT_TRUE(Run(ID_EDIT_UNIT_SYSTEM));
         }},
    };
    int n = 0;
    int copies = 0;
    const auto between = [&](Between what) {
        if (what == Between::DatabaseUpdate)
        {
            ASSERT_TRUE(Run(ID_FILE_DATABASE_UPDATE));
        }
        else if (what == Between::SaveAs)
        {
            m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/copy" + std::to_string(++copies) + ".idx");
            ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
        }
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(std::string(change.name) + ": " + change.what);
        document = OpenAged("library" + std::to_string(++n));
        ASSERT_NE(document, nullptr);
        const Snapshot before = Capture(*document);
        change.make();
        ASSERT_TRUE(m_host.Done());
        Activate(*document);
        EXPECT_EQ(MenuText(ID_EDIT_UNDO), "U&ndo " + std::string(change.name) + "\tCtrl+Z");
        EXPECT_EQ(MenuText(ID_EDIT_REDO), "&Redo\tCtrl+Y");
        const Snapshot after = Capture(*document);
        EXPECT_NE(after, before);

        between(change.between);
        ASSERT_TRUE(Run(ID_EDIT_UNDO));
        EXPECT_TRUE(document->IsChanged()) << "undone past the save";
        EXPECT_EQ(MenuText(ID_EDIT_UNDO), "U&ndo\tCtrl+Z");
        EXPECT_EQ(MenuText(ID_EDIT_REDO), "&Redo " + std::string(change.name) + "\tCtrl+Y");
        EXPECT_EQ(Capture(*document), before);

        between(change.between);
        ASSERT_TRUE(Run(ID_EDIT_REDO));
        EXPECT_EQ(Capture(*document), after);
        EXPECT_TRUE(m_host.Done());
    }
}
