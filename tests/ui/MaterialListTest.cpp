// The material list of a library window and the property sheet it opens,
// driven through the scripted modal host on a library the engine wrote; the
// values confirmed are read back from the files by the engine.
#include "ProgramFixture.h"

#include "tests/engine/CrashStates.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/testing/CrashSimulator.h"
#include "document/VorlinDoc.h"
#include "framework/testing/ScriptedHost.h"
#include "framework/testing/UserInput.h"
#include "res/ListViewMessages.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <iterator>

using fw::testing::ScriptedHost;

namespace
{

// All values are in SI: pascal, kg/m^3 and per degree Celsius.
constexpr double kModulus = 2.0e11;
constexpr double kPoisson = 0.29; // not a float: a float round trip changes it
constexpr double kDensity = 7850.0;
constexpr double kExpansion = 1.2e-5;
constexpr double kYield = 250.0e6;
constexpr double kUltimate = 400.0e6;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty vector, not
// a failure.
std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks at the direct children only, and the name has to match in case too. Null if there is none;
// parent itself must not be null.
CMatCategory* ChildNamed(CMatCategory* parent, const char* name)
{
    for (CMatCategory* child = parent->GetFirstChild(); child != nullptr; child = child->GetNext())
    {
        if (std::strcmp(child->GetName(), name) == 0)
            return child;
    }
    return nullptr;
}

// Stored values of a type, read by the engine from the files on disk.
struct StoredValues
{
    double modulus, poisson, density, expansion, tensYield, compYield, tensUlt, compUlt;
};

// Opens the files with a database of its own, so it sees what is on disk and not what the program
// holds in memory. It returns a value and so cannot use ASSERT; a missing type is recorded as a
// failure and comes back as eight zeros.
StoredValues ReadStored(const std::string& base, const char* type)
{
    CMatDatabase db(base.c_str());
    EXPECT_TRUE(db.Open(base.c_str()));
    CMatData* data = db.FindData(type);
    EXPECT_NE(data, nullptr) << type;
    if (data == nullptr)
        return {};
    // The first entry is enough, because all entries of a type share one record.
    CMaterial* entry = data->GetFirst();
    CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
    EXPECT_TRUE(entry->LoadData(file));
    return {entry->GetValue(ROW_ELASTIC_MODULUS), entry->GetValue(ROW_POISSON_RATIO),
            entry->GetValue(ROW_MASS_DENSITY),    entry->GetValue(ROW_THERMAL_EXPANSION),
            entry->GetValue(ROW_TENSILE_YIELD),   entry->GetValue(ROW_COMPRESSIVE_YIELD),
            entry->GetValue(ROW_TENSILE_ULTIMATE), entry->GetValue(ROW_COMPRESSIVE_ULTIMATE)};
}

} // namespace

// Each test gets a new library on disk, opened in a program of its own. The helpers ask for the
// list, the database and the positions of rows at every call, because rows move when the list is
// filled again.
class MaterialListTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves m_pDoc null, which TearDown allows for.
        ASSERT_NE(StartAndReveal(), nullptr);
        m_strBase = Folder() + "/steel";
        WriteLibrary();
        m_pDoc = dynamic_cast<CVorlinDoc*>(m_pApp->OpenLibrary(m_strBase + ".idx"));
        ASSERT_NE(m_pDoc, nullptr);
        ASSERT_NE(List(), nullptr);
        // Four rows have to leave free space below them: several tests click three pixels above
        // the lower edge to reach the background.
        List()->parentWidget()->window()->resize(900, 500);
    }

    // The changes of a test are not saved when the program ends.
    void TearDown() override
    {
        if (m_pDoc != nullptr)
            m_pDoc->SetChanged(false);
    }

    // Steels: A36 (with every value), Zeta, a36, b-grade; Shapes: a shortcut of A36, Plate.
    void WriteLibrary() const
    {
        // A local database, gone at the end of the function, so the program opens files that
        // nothing else is using.
        CMatDatabase db(m_strBase.c_str(), "Material Category");
        ASSERT_TRUE(db.CreateFiles(m_strBase.c_str()));
        CMatCategory* steels = db.AddCategory(db.GetRoot(), "Steels");
        CMatCategory* shapes = db.AddCategory(db.GetRoot(), "Shapes");
        // Added out of order on purpose for the sorting: the list has to show A36, Zeta, a36,
        // b-grade.
        for (const char* type : {"b-grade", "a36", "Zeta"})
            ASSERT_NE(db.NewMaterial(steels, type, "other grade"), nullptr);
        CMaterial* a36 = db.NewMaterial(steels, "A36", "Structural steel");
        ASSERT_NE(a36, nullptr);
        CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
        // The new record is read before its values are set and written.
        ASSERT_TRUE(a36->LoadData(file));
        const std::pair<int, double> values[] = {
            {ROW_ELASTIC_MODULUS, kModulus}, {ROW_POISSON_RATIO, kPoisson},      {ROW_MASS_DENSITY, kDensity},
            {ROW_THERMAL_EXPANSION, kExpansion}, {ROW_TENSILE_YIELD, kYield},    {ROW_COMPRESSIVE_YIELD, kYield},
            {ROW_TENSILE_ULTIMATE, kUltimate},   {ROW_COMPRESSIVE_ULTIMATE, kUltimate}};
        for (const auto& [row, value] : values)
            a36->SetValue(row, value);
        ASSERT_TRUE(db.WriteMaterialData(a36));
        // The type exists already, so this entry in Shapes shares A36's record and its values;
        // only the description is its own.
        ASSERT_NE(db.NewMaterial(shapes, "A36", "W-shapes"), nullptr);
        ASSERT_NE(db.NewMaterial(shapes, "Plate", "flat"), nullptr);
        ASSERT_TRUE(db.Save());
    }

    CMatListView* List() const { return FirstList(*m_pDoc); }
    CMatDatabase* Database() const { return m_pDoc->GetDatabase(); }
    CMatCategory* Category(const char* name) const { return ChildNamed(Database()->GetRoot(), name); }
    QWidget* Viewport() const { return List()->ListCtrl()->viewport(); }
    QPoint RowPoint(int row) const
    {
        return List()->ListCtrl()->visualRect(List()->Model().index(row, 0)).center();
    }
    // Searches the texts shown in the first column, with case counting: A36 and a36 are two rows.
    // -1 if no row has the type, which must not be passed to RowPoint.
    int RowOf(const char* type) const
    {
        for (int row = 0; row < List()->GetItemCount(); ++row)
        {
            if (List()->GetItemText(row, 0) == type)
                return row;
        }
        return -1;
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            texts.push_back(List()->GetItemText(row, column));
        return texts;
    }
    // Fills the list directly, without a click in the tree.
    void ShowSteels() const { List()->FillList(Category("Steels")); }
    void DoubleClickRow(int row) const { fw::testing::DoubleClickAt(*Viewport(), RowPoint(row)); }
    void RightClickAt(const QPoint& point) const { QTest::mouseClick(Viewport(), Qt::RightButton, {}, point); }

    std::string m_strBase;
    CVorlinDoc* m_pDoc = nullptr;
};

// ---------------------------------------------------------------- rows

TEST_F(MaterialListTest, ACategoryListsItsMaterialsByTypeNameByteByByteWithTheirRecordsTimes)
{
    ShowSteels();
    // By bytes capitals come before small letters: 'A' is 65, 'Z' 90, 'a' 97 and 'b' 98.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A36", "Zeta", "a36", "b-grade"}));
    EXPECT_EQ(List()->GetItemText(0, 1), "Structural steel");
    const CMaterial* a36 = List()->Model().MaterialAt(0);
    EXPECT_EQ(List()->GetItemText(0, 2), a36->GetTime()->FormatListTime());
    EXPECT_EQ(List()->Model().headerData(2, Qt::Horizontal).toString(), "Last Updated");

    // No category is a valid call and empties the list.
    List()->FillList(nullptr);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(MaterialListTest, ASearchResultListsEverySharerWithItsCategoryPathAndNoTime)
{
    // The search takes the shared record, so it finds both entries of A36, in Steels and in
    // Shapes.
    List()->FillSearchResult(Database()->FindData("A36"));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A36", "A36"}));
    std::vector<std::string> paths = Column(1);
    // Sorted before the comparison, because the order of two entries with the same type name is
    // not what is checked here.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"~\\Material Category\\Shapes\\", "~\\Material Category\\Steels\\"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", ""}));
}

// ---------------------------------------------------------------- clicks and menus

TEST_F(MaterialListTest, RowMenuAndBackgroundMenuFromTheMouseAndTheKeyboard)
{
    ShowSteels();
    const std::vector<std::pair<int, std::string>> rowMenu = {
        {ID_LIST_EDIT, "&Edit..."}, {0, ""}, {ID_LIST_CUT, "Cu&t"}, {ID_LIST_COPY, "&Copy"},
        {ID_LIST_PASTE, "&Paste"}, {ID_LIST_DELETE, "&Delete"}, {ID_LIST_RENAME, "&Rename..."},
        {ID_LIST_SEARCH_CLICKED, "Searc&h Material..."}, {ID_VIEW_PROPERTY_CHART, "Pr&operty Chart..."},
        {ID_EDIT_COMPARE, "Co&mpare..."}, {0, ""}, {ID_UNIT_SYSTEM, "&Unit System..."}};
    const std::vector<std::pair<int, std::string>> backgroundMenu = {
        {ID_LIST_ADD_MATERIAL, "Add a &Material..."}, {ID_LIST_SEARCH_MATERIAL, "Searc&h Material..."},
        {ID_VIEW_PROPERTY_CHART, "Pr&operty Chart..."}, {0, ""},
        {ID_LIST_PASTE, "&Paste"}, {0, ""}, {ID_LIST_SAVE, "&Save"}, {ID_LIST_SAVE_AS, "Save &As..."}, {0, ""},
        {ID_LIST_DATABASE_UPDATE, "&Database Update"}, {0, ""}, {ID_UNIT_SYSTEM, "&Unit System..."}};
    // Holds its expectations in a queue and answers with them; a dialog or menu that is not
    // expected is a failure.
    ScriptedHost host;

    // No row has the focus yet: the menu key opens the background menu.
    host.ExpectPopupMenu().ExpectItems(backgroundMenu).Dismiss();
    QTest::keyClick(List()->ListCtrl(), Qt::Key_Menu);

    host.ExpectPopupMenu().ExpectItems(rowMenu).Dismiss();
    RightClickAt(RowPoint(2));
    // A right click outside the selection selects the row it hits, as well as making it the
    // clicked row.
    EXPECT_EQ(List()->ClickedItem(), 2);
    EXPECT_EQ(List()->GetSelectedMaterials(), std::vector<CMaterial*>{List()->Model().MaterialAt(2)});

    // Below the rows: the background menu, and the clicked row stays.
    host.ExpectPopupMenu().ExpectItems(backgroundMenu).Dismiss();
    RightClickAt(QPoint(5, Viewport()->height() - 3));
    // Only the commands of a row use the clicked row, so a click on the background leaves it at 2.
    EXPECT_EQ(List()->ClickedItem(), 2);

    // Shift+F10 on the focused row: that row's menu, acting on it.
    QTest::keyClick(List()->ListCtrl(), Qt::Key_Down);
    host.ExpectPopupMenu().ExpectItems(rowMenu).Dismiss();
    QTest::keyClick(List()->ListCtrl(), Qt::Key_F10, Qt::ShiftModifier);
    // The Down key moved the focus from row 2 to row 3, and the keyboard's menu makes the focused
    // row the clicked one.
    EXPECT_EQ(List()->ClickedItem(), 3);
}

TEST_F(MaterialListTest, ARightClickInASelectionActsOnTheClickedRowAndKeepsTheSelection)
{
    ShowSteels();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowPoint(0));
    // Shift extends the selection from row 0 to row 2, three rows in all.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(2));
    EXPECT_EQ(List()->GetSelectedMaterials().size(), 3u);

    ScriptedHost host;
    // The chosen command opens the search dialog within the same right click, so both expectations
    // are queued before it.
    host.ExpectPopupMenu().Choose(ID_LIST_SEARCH_CLICKED);
    host.ExpectDialog("Material Search").ExpectText(IDC_SEARCH_NAME, "Zeta").Press(ID_CANCEL);
    RightClickAt(RowPoint(1));
    // The clicked row is the one under the mouse, Zeta, and not the first or the last of the
    // selection.
    EXPECT_EQ(List()->ClickedItem(), 1);
    EXPECT_EQ(List()->GetSelectedMaterials().size(), 3u);

    // Refilled with fewer rows, the clicked row is past the end: an empty search text.
    List()->FillSearchResult(Database()->FindData("Plate"));
    host.ExpectDialog("Material Search").ExpectText(IDC_SEARCH_NAME, "").Press(ID_CANCEL);
    // The clicked row is still 1, while the result has one row, row 0. The command has to check
    // the index against the rows there are now.
    m_pDoc->OnCommand(ID_LIST_SEARCH_CLICKED);
}

TEST_F(MaterialListTest, ADoubleClickBelowTheRowsDoesNothing)
{
    ShowSteels();
    ScriptedHost host; // any sheet would be unexpected
    fw::testing::DoubleClickAt(*Viewport(), QPoint(5, Viewport()->height() - 3));
    // -1 stands for no row.
    EXPECT_EQ(List()->ClickedItem(), -1);
    EXPECT_FALSE(m_pDoc->IsChanged());
}

// ---------------------------------------------------------------- the property sheet

TEST_F(MaterialListTest, SheetShowsTheValuesInTheLibrarysUnitSystemAndStoresTypedValuesInSI)
{
    // System 4 is the U.S. customary one in inches: psi, pounds per cubic inch and per degree
    // Fahrenheit.
    Database()->SetUnitSystem(4);
    ShowSteels();
    ScriptedHost host;
    // The fields show values narrowed to float and written with as few digits as identify that
    // float, so they are not exact. What is stored must therefore not be read back from fields
    // nobody edited. The checks after the OK cover that: two values are typed and six are left
    // alone.
    host.ExpectPropertySheet("A36")
        .ExpectTabs({"Physical Constants", "Stress Limits"})
        .ExpectButtons({"OK", "Cancel"})
        .ExpectText(IDC_MODULUS, "29007558") // 2e11 Pa / 6894.755 Pa per psi, to the nearest float
        .ExpectText(IDC_MODULUS_UNIT, "(psi)")
        .ExpectText(IDC_POISSON, "0.29")
        .ExpectText(IDC_POISSON_UNIT, " ")
        .ExpectText(IDC_DENSITY, "0.28382805") // 7850 kg/m3 / 27657.59 kg/m3 per lbm/in3
        .ExpectText(IDC_DENSITY_UNIT, "(lbm)/(in)(in)(in)")
        .ExpectText(IDC_EXPANSION, "6.666667e-06") // 1.2e-5 per C / 1.8 F per C
        .ExpectText(IDC_EXPANSION_UNIT, "1/(F)")
        .Type(IDC_MODULUS, "30e6")
        .SelectPage(1)
        .ExpectText(IDC_TENS_YIELD, "36259.445") // 250 MPa in psi
        .ExpectText(IDC_COMP_ULT, "58015.113") // 400 MPa in psi
        .ExpectText(IDC_COMP_ULT_UNIT, "(psi)")
        .Type(IDC_TENS_YIELD, "36000.1")
        .Press(ID_OK);
    // Returns only when the sheet has been closed, so everything below sees the finished edit.
    DoubleClickRow(RowOf("A36"));
    EXPECT_TRUE(host.Done());
    EXPECT_TRUE(m_pDoc->IsChanged());
    EXPECT_EQ(List()->GetItemCount(), 4); // refilled
    // The values loaded for the sheet are dropped after a successful write; the next sheet reads
    // them from the file.
    EXPECT_EQ(List()->Model().MaterialAt(0)->HasData(), nullptr);

    // Typed values from their text, the nearest doubles to their exact
    // values; the others exactly as they were stored.
    const StoredValues stored = ReadStored(m_strBase, "A36");
    EXPECT_EQ(stored.modulus, 2.0684265e11);       // 30e6 psi x 6894.755
    EXPECT_EQ(stored.tensYield, 248211869.4755);  // 36000.1 psi x 6894.755
    // 0.29 is the sensitive one of the six: narrowed to float and back it would be another double.
    EXPECT_EQ(stored.poisson, kPoisson);
    EXPECT_EQ(stored.density, kDensity);
    EXPECT_EQ(stored.expansion, kExpansion);
    EXPECT_EQ(stored.compYield, kYield);
    EXPECT_EQ(stored.tensUlt, kUltimate);
    EXPECT_EQ(stored.compUlt, kUltimate);

    // The shortcut in another category shows the values written through A36.
    Database()->SetUnitSystem(0);
    // Shapes lists A36 and Plate, so row 0 below is the shortcut of A36.
    List()->FillList(Category("Shapes"));
    host.ExpectPropertySheet("A36")
        .ExpectText(IDC_MODULUS, "206842642432") // the nearest float, written out
        .ExpectText(IDC_MODULUS_UNIT, "(Pa)")
        .SelectPage(1)
        .ExpectText(IDC_TENS_YIELD, "248211872")
        .Press(ID_CANCEL);
    DoubleClickRow(0);
}

// In megapascal a typed decimal is stored as the decimal with its exponent
// moved: 33.3 MPa is 33300000 Pa, not the 33299999.999999996 that
// multiplying 33.3 by 1e6 in doubles gives.
TEST_F(MaterialListTest, TypedDecimalsAreStoredAsTheNearestDoublesToTheirExactValues)
{
    // System 2 has its stresses in megapascal.
    Database()->SetUnitSystem(2);
    ShowSteels();
    ScriptedHost host;
    host.ExpectPropertySheet("A36")
        .Type(IDC_MODULUS, "119000")
        .Type(IDC_EXPANSION, "0.0000165")
        .SelectPage(1)
        .Type(IDC_TENS_YIELD, "33.3")
        .Type(IDC_TENS_ULT, "64.6")
        .Press(ID_OK);
    DoubleClickRow(RowOf("A36"));
    EXPECT_TRUE(host.Done());
    const StoredValues stored = ReadStored(m_strBase, "A36");
    // 119000 MPa is 119e9 Pa; moving the exponent of the text by six gives the same double as the
    // literal. EXPECT_EQ is meant: one unit in the last place would be a failure.
    EXPECT_EQ(stored.modulus, 119e9);
    EXPECT_EQ(stored.expansion, 1.65e-05);
    EXPECT_EQ(stored.tensYield, 33300000.0);
    EXPECT_EQ(stored.tensUlt, 64600000.0);
}

TEST_F(MaterialListTest, OkWithoutEditingWritesEveryValueBackBitForBitWithANewTime)
{
    ShowSteels();
    CMatData* record = Database()->FindData("A36");
    // The list shows the time of this record, so a zero time makes the new stamp visible even when
    // everything runs within one second.
    record->m_tmUpdated = CMatTime{}; // an old stamp, so that the new one shows
    ScriptedHost host;
    // The edit is opened through the row's menu here; the sheet then follows within the same
    // click.
    host.ExpectPopupMenu().Choose(ID_LIST_EDIT);
    host.ExpectPropertySheet("A36").ExpectText(IDC_POISSON, "0.29").Press(ID_OK);
    RightClickAt(RowPoint(RowOf("A36")));
    EXPECT_FALSE(record->GetTime().IsZero());
    // The row shows the new time after the OK without a refill by the test.
    EXPECT_EQ(List()->GetItemText(RowOf("A36"), 2), record->GetTime().FormatListTime());

    const StoredValues stored = ReadStored(m_strBase, "A36");
    // Exact comparisons: an OK without typing must not pass the values through the texts of the
    // fields.
    EXPECT_EQ(stored.modulus, kModulus);
    EXPECT_EQ(stored.poisson, kPoisson);
    EXPECT_EQ(stored.expansion, kExpansion);
    EXPECT_EQ(stored.tensUlt, kUltimate);
}

TEST_F(MaterialListTest, CancelWritesNothingAndLeavesTheChangedFlag)
{
    ShowSteels();
    const std::vector<char> before = Bytes(m_strBase + ".mat");
    ScriptedHost host;
    // A value is typed first, so that Escape has something to discard.
    host.ExpectPropertySheet("A36").Type(IDC_MODULUS, "1").PressEscape();
    DoubleClickRow(RowOf("A36"));
    EXPECT_EQ(Bytes(m_strBase + ".mat"), before);
    EXPECT_FALSE(m_pDoc->IsChanged());
    // The values read for the sheet are released on Cancel too.
    EXPECT_EQ(List()->Model().MaterialAt(RowOf("A36"))->HasData(), nullptr);
}

namespace
{

// A name for the test's title and a way to make the data file unreadable.
struct UnreadableCase
{
    const char* name;
    void (*spoil)(const std::string& dataFile);
};

// GoogleTest uses this to print the parameter; otherwise it would print the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const UnreadableCase& c)
{
    return out << c.name;
}

const UnreadableCase kUnreadable[] = {
    {"DataFileMissing", [](const std::string& file) { std::filesystem::remove(file); }},
    {"DataFileCutShort", [](const std::string& file) { std::filesystem::resize_file(file, 100); }},
    {"DataFileIsAFolder",
     [](const std::string& file) {
         // A folder with the file's name exists but cannot be read as a file.
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
     }},
};

class UnreadableRecord : public MaterialListTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

} // namespace

TEST_P(UnreadableRecord, ShowsAMessageAndNoSheet)
{
    ShowSteels();
    // The list is filled before the file is spoilt: the rows come from the index in memory, and
    // only the values are read from the data file when the sheet is asked for.
    GetParam().spoil(m_strBase + ".mat");
    ScriptedHost host; // a sheet would be unexpected
    host.ExpectMessage(msg::EDIT_READ_FAILED + std::string(Database()->GetDataFile()));
    DoubleClickRow(RowOf("A36"));
    EXPECT_FALSE(m_pDoc->IsChanged());
    // A failed read leaves no half-filled values behind that a later sheet would show.
    EXPECT_EQ(List()->Model().MaterialAt(RowOf("A36"))->HasData(), nullptr);
}

// The names of the cases become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableRecord, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialListTest, AFailedWriteIsReportedAndKeepsTheValuesEnteredUntilAWriteSucceeds)
{
    ShowSteels();
    const std::string dataFile = Database()->GetDataFile();
    // The entry belongs to the database, so the pointer stays good when the list is filled again.
    CMaterial* a36 = List()->Model().MaterialAt(RowOf("A36"));
    {
        // The values are read; then the data file cannot be opened for writing.
        CBinaryFile file(dataFile.c_str(), CBinaryFile::Mode::Read);
        // With the values already in memory the sheet opens without reading the file, so the test
        // reaches the write with no file there.
        ASSERT_TRUE(a36->LoadData(file));
    }
    // The file is moved away, not deleted, because the later write needs its other records. A
    // folder in its place makes opening for writing fail even for a user whom file permissions do
    // not stop.
    std::filesystem::rename(dataFile, dataFile + ".away");
    std::filesystem::create_directory(dataFile);

    ScriptedHost host;
    host.ExpectPropertySheet("A36").Type(IDC_DENSITY, "7800").Press(ID_OK);
    host.ExpectMessage(msg::EDIT_WRITE_FAILED + dataFile + "\ncannot be opened for writing: Is a directory");
    DoubleClickRow(RowOf("A36"));
    // Nothing reached the file, but the library counts as changed, since the entered values now
    // exist only in memory.
    EXPECT_TRUE(m_pDoc->IsChanged());
    ASSERT_NE(a36->HasData(), nullptr);
    EXPECT_EQ(a36->GetValue(ROW_MASS_DENSITY), 7800.0);

    // Shown again, kept through a Cancel, and written once the file is back.
    host.ExpectPropertySheet("A36").ExpectText(IDC_DENSITY, "7800").Press(ID_CANCEL);
    DoubleClickRow(RowOf("A36"));
    // Cancel drops freshly read values, but not these: they were confirmed once and are still
    // unwritten.
    ASSERT_NE(a36->HasData(), nullptr);
    std::filesystem::remove(dataFile);
    std::filesystem::rename(dataFile + ".away", dataFile);
    host.ExpectPropertySheet("A36").ExpectText(IDC_DENSITY, "7800").Press(ID_OK);
    DoubleClickRow(RowOf("A36"));
    // Released only now, after a write that succeeded.
    EXPECT_EQ(a36->HasData(), nullptr);
    const StoredValues stored = ReadStored(m_strBase, "A36");
    EXPECT_EQ(stored.density, 7800.0);
    // The values loaded before the failure were written along with the new density.
    EXPECT_EQ(stored.modulus, kModulus);
}

// Power lost at any point of the write after the sheet's OK, with writes
// torn at sector boundaries: the record opens wholly as it was or wholly
// with the values confirmed, and the next writer leaves one or the other.
TEST_F(MaterialListTest, EveryCrashStateOfTheSheetsOKLeavesTheRecordWhole)
{
    ShowSteels();
    // Read-only, so that looking at the library does not change the files whose states are
    // compared.
    const CLibraryContent before = ContentOnDisk(m_strBase, CMatDatabase::OpenMode::ReadOnly);
    // The files as they are before the edit, kept beside the content read from them.
    const CFolderState oldPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Folder()), "steel");
    CCrashSimulator simulator(Folder());
    // A write may be cut at every 512 bytes, so states with only a part of it on disk are tried as
    // well.
    simulator.TearWrites(512);
    ScriptedHost host;
    host.ExpectPropertySheet("A36").Type(IDC_DENSITY, "7800").SelectPage(1).Type(IDC_TENS_YIELD, "3e8").Press(ID_OK);
    {
        // The simulator stands in for the file system during this double click only; the reads
        // before and after are not part of the recorded writes.
        CScopedFileSystem scoped(simulator);
        DoubleClickRow(RowOf("A36"));
    }
    EXPECT_TRUE(host.Done());
    const CLibraryContent after = ContentOnDisk(m_strBase, CMatDatabase::OpenMode::ReadOnly);
    // If the edit had changed nothing, each crash state would match and the test would prove
    // nothing.
    ASSERT_NE(after, before);
    const CFolderState newPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Folder()), "steel");
    std::size_t nTried = 0;
    std::size_t nDistinct = 0;
    // Each state is written into a folder of its own and opened; its content has to equal before
    // or after. The two counts are filled in by the call.
    const auto failures = JudgeCrashStates(simulator, {{"steel", {before, after}, false, {oldPair, newPair}}},
                                           Folder() + "/state", nTried, nDistinct);
    std::cout << "the sheet's OK: " << simulator.GetPointCount() << " crash points, " << nTried
              << " crash states (" << nDistinct << " distinct)\n";
    // Guards against passing with next to nothing tried, for example if the writes no longer went
    // through the simulator.
    EXPECT_GT(nDistinct, 8u);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// ---------------------------------------------------------------- Rename

TEST_F(MaterialListTest, RenameKeepingTheTypeNameChangesTheDescriptionInMemoryOnly)
{
    ShowSteels();
    // Both files are kept whole, so that any byte written by the rename would show.
    const std::vector<char> data = Bytes(m_strBase + ".mat");
    const std::vector<char> index = Bytes(m_strBase + ".idx");
    ScriptedHost host;
    host.ExpectPopupMenu().Choose(ID_LIST_RENAME);
    host.ExpectDialog("Material Type")
        .ExpectText(IDC_MAT_TYPE, "Zeta")
        .ExpectText(IDC_MAT_DESCRIPTION, "other grade")
        .Type(IDC_MAT_DESCRIPTION, "Tool steel")
        .Press(ID_OK);
    RightClickAt(RowPoint(RowOf("Zeta")));
    EXPECT_EQ(List()->GetItemText(RowOf("Zeta"), 1), "Tool steel");
    EXPECT_TRUE(m_pDoc->IsChanged());
    // The description reaches the files with the next save, which is why the changed flag is set.
    EXPECT_EQ(Bytes(m_strBase + ".mat"), data);
    EXPECT_EQ(Bytes(m_strBase + ".idx"), index);
}

TEST_F(MaterialListTest, RenameToANewTypeNameAsksAndRenamesEveryShortcut)
{
    ShowSteels();
    ScriptedHost host;
    // A type name that differs brings a second question, because the record and so every shortcut
    // of it gets the new name.
    host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "A572").Type(IDC_MAT_DESCRIPTION, "HSLA").Press(ID_OK);
    host.ExpectDialog("Confirmation of Shortcut Rename").Press(ID_OK);
    // RenameMaterial acts on the clicked row, so the row is clicked first.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowPoint(RowOf("A36")));
    List()->RenameMaterial();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A572", "Zeta", "a36", "b-grade"}));
    EXPECT_EQ(List()->GetItemText(0, 1), "HSLA");
    EXPECT_EQ(Database()->FindData("A36"), nullptr);
    ASSERT_NE(Database()->FindData("A572"), nullptr);
    // The entries in Steels and in Shapes still share one record under the new name.
    EXPECT_EQ(Database()->FindData("A572")->GetMemberCount(), 2);

    // The data file has the new name at once, with the values it had.
    ASSERT_TRUE(m_pDoc->SaveDatabase());
    // Finding A572 on disk needs the index just saved, and 0.29 shows that the values moved along.
    EXPECT_EQ(ReadStored(m_strBase, "A572").poisson, kPoisson);
}

TEST_F(MaterialListTest, RenameAnsweredNoChangesNothingButTheFlag)
{
    ShowSteels();
    ScriptedHost host;
    host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "A572").Press(ID_OK);
    host.ExpectDialog("Confirmation of Shortcut Rename").Press(ID_CANCEL);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowPoint(RowOf("A36")));
    List()->RenameMaterial();
    EXPECT_NE(Database()->FindData("A36"), nullptr);
    EXPECT_EQ(RowOf("A572"), -1);
    // The flag is set although the answer was no; a description in the same dialog needs no
    // confirmation.
    EXPECT_TRUE(m_pDoc->IsChanged());
}

namespace
{

struct RefusalCase
{
    const char* name;
    const char* newType;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << c.name;
}

// Both names are taken already: a36 in Steels, where Zeta is renamed, and Plate in Shapes. Each
// has its own message.
const RefusalCase kRefusals[] = {
    {"SameTypeInTheCategory", "a36", msg::RENAME_SAME_IN_CATEGORY},
    {"SameTypeElsewhereInTheLibrary", "Plate", msg::RENAME_SAME_IN_DATABASE},
};

class RenameRefusal : public MaterialListTest, public ::testing::WithParamInterface<RefusalCase>
{
};

} // namespace

TEST_P(RenameRefusal, ShowsItsMessageAndChangesNothingButTheFlag)
{
    ShowSteels();
    ScriptedHost host;
    host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, GetParam().newType).Press(ID_OK);
    // A message follows and no confirmation: the name is refused before the question is asked.
    host.ExpectMessage(GetParam().message);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowPoint(RowOf("Zeta")));
    List()->RenameMaterial();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A36", "Zeta", "a36", "b-grade"}));
    EXPECT_NE(Database()->FindData("Zeta"), nullptr);
    EXPECT_TRUE(m_pDoc->IsChanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, RenameRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialListTest, ARenameTheDataFileRefusesIsReportedAndTheListRefilled)
{
    ShowSteels();
    // Removed after the list was filled. The rename opens the existing file to write the name and
    // does not create a new one, so it fails with the system's text in the message.
    std::filesystem::remove(m_strBase + ".mat");
    ScriptedHost host;
    host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, "Omega").Press(ID_OK);
    host.ExpectDialog("Confirmation of Shortcut Rename").Press(ID_OK);
    host.ExpectMessage(msg::RENAME_FAILED + ("\n" + m_strBase + ".mat: cannot be opened for writing: No such file or directory"));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowPoint(RowOf("Zeta")));
    List()->RenameMaterial();
    // Refilled from the database in memory, with no row lost through the failure.
    EXPECT_EQ(List()->GetItemCount(), 4);
}

TEST_F(MaterialListTest, ANewTypeShowsZerosAndAnIndexOutsideTheFiveSystemsKeepsTheLastOne)
{
    ShowSteels();
    Database()->SetUnitSystem(4);
    ScriptedHost host;
    // Zeta never got values, so its fields are zeros, with the units of system 4 all the same.
    host.ExpectPropertySheet("Zeta")
        .ExpectText(IDC_MODULUS, "0")
        .ExpectText(IDC_MODULUS_UNIT, "(psi)")
        .ExpectText(IDC_POISSON_UNIT, " ")
        .SelectPage(1)
        .ExpectText(IDC_COMP_ULT, "0")
        .Press(ID_CANCEL);
    DoubleClickRow(RowOf("Zeta"));

    // The valid systems are 0 to 4. With 9 the sheet stays with psi and inches, shown by the same
    // 29007558 as under system 4.
    Database()->SetUnitSystem(9);
    host.ExpectPropertySheet("A36")
        .ExpectText(IDC_MODULUS, "29007558")
        .ExpectText(IDC_DENSITY_UNIT, "(lbm)/(in)(in)(in)")
        .Press(ID_CANCEL);
    DoubleClickRow(RowOf("A36"));
}

TEST_F(MaterialListTest, AStoredValueNoFloatHoldsKeepsItselfAndLetsTheOthersBeEdited)
{
    ShowSteels();
    CMaterial* zeta = List()->Model().MaterialAt(RowOf("Zeta"));
    {
        // The block closes the reader before the write that follows.
        CBinaryFile file(Database()->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(zeta->LoadData(file));
    }
    // The largest float is about 3.4e38, so 1e300 becomes infinity in the field.
    zeta->SetValue(ROW_ELASTIC_MODULUS, 1e300);
    ASSERT_TRUE(Database()->WriteMaterialData(zeta));
    ScriptedHost host;
    host.ExpectPropertySheet("Zeta").ExpectText(IDC_MODULUS, "inf").Type(IDC_DENSITY, "8000").Press(ID_OK);
    DoubleClickRow(RowOf("Zeta"));
    const StoredValues stored = ReadStored(m_strBase, "Zeta");
    // The field said inf and was not edited, so the stored double is kept; reading the text back
    // would have lost it.
    EXPECT_EQ(stored.modulus, 1e300);
    EXPECT_EQ(stored.density, 8000.0);
}

// ---------------------------------------------------------------- implausible values on OK

TEST_F(MaterialListTest, ANegativeDensityAsksOnceAndYesKeepsIt)
{
    ShowSteels();
    ScriptedHost host;
    host.ExpectPropertySheet("A36").Type(IDC_DENSITY, "-5").Press(ID_OK);
    // The question comes between the OK and the write. It has ID_OK for yes and ID_CANCEL for no.
    host.ExpectDialog("Implausible Values")
        .ExpectText(IDC_QUESTION_TEXT, "Some of these values look implausible:\n"
                                       "Mass Density -5 (kg)/(m)(m)(m) is below zero.\n"
                                       "\n"
                                       "Keep these values?")
        .Press(ID_OK);
    DoubleClickRow(RowOf("A36"));
    EXPECT_TRUE(host.Done());
    EXPECT_TRUE(m_pDoc->IsChanged());
    // Yes stores the value as typed; it is a question and not a limit.
    EXPECT_EQ(ReadStored(m_strBase, "A36").density, -5.0);

    // Corrected, the values pass without a question.
    host.ExpectPropertySheet("A36").ExpectText(IDC_DENSITY, "-5").Type(IDC_DENSITY, "7800").Press(ID_OK);
    DoubleClickRow(RowOf("A36"));
    EXPECT_TRUE(host.Done());
    EXPECT_EQ(ReadStored(m_strBase, "A36").density, 7800.0);
}

TEST_F(MaterialListTest, NoOrEscapeOnTheQuestionReturnsToTheSheetWithTheValuesAsTyped)
{
    ShowSteels();
    const std::vector<char> before = Bytes(m_strBase + ".mat");
    ScriptedHost host;
    // The script presses OK three times, and each press meets one of the three questions queued
    // below. In between the sheet is still on page 1 with its texts. Two values are implausible:
    // density -5 is below zero, and a yield of 5e8 is above the ultimate 4e8.
    host.ExpectPropertySheet("A36")
        .Type(IDC_DENSITY, "-5")
        .SelectPage(1)
        .Type(IDC_TENS_YIELD, "5e8")
        .Press(ID_OK)
        .ExpectPage(1)
        .ExpectText(IDC_TENS_YIELD, "5e8")
        .Press(ID_OK)
        .Press(ID_OK)
        .SelectPage(0)
        .ExpectText(IDC_DENSITY, "-5")
        .Press(ID_CANCEL);
    // No, then Escape, then Enter, which answers No as the default button.
    host.ExpectDialog("Implausible Values").Press(ID_CANCEL);
    host.ExpectDialog("Implausible Values").PressEscape();
    host.ExpectDialog("Implausible Values").PressEnter();
    DoubleClickRow(RowOf("A36"));
    EXPECT_TRUE(host.Done());
    // Three refused OKs and a Cancel leave the data file byte for byte the same.
    EXPECT_EQ(Bytes(m_strBase + ".mat"), before);
    EXPECT_FALSE(m_pDoc->IsChanged());
}

TEST_F(MaterialListTest, TheQuestionListsEachFindingInTheLibrarysUnits)
{
    // In psi (6894.755 Pa): 400 MPa is 58015.113 psi, 1e5 Pa is 14.503778
    // psi; 1e-3 per C is 1e-3 x 0.5555556 C per F = 0.0005555556 per F (each
    // narrowed to float and written shortest, as the sheet writes values).
    Database()->SetUnitSystem(4);
    ShowSteels();
    ScriptedHost host;
    // Each value breaks one rule and the others keep to them: a negative strength, a ratio above
    // 0.5, a yield of 60000 psi above the ultimate of 58015.113, and a modulus and an expansion
    // far from any usual size.
    host.ExpectPropertySheet("A36")
        .Type(IDC_MODULUS, "10")
        .Type(IDC_POISSON, "0.7")
        .Type(IDC_EXPANSION, "7")
        .SelectPage(1)
        .Type(IDC_TENS_YIELD, "60000")
        .Type(IDC_COMP_YIELD, "-1")
        .Press(ID_OK);
    // The findings come in the order of the rules, not of the fields: the compressive yield from
    // page 1 stands before Poisson's ratio from page 0. Limits and stored values are converted, so
    // each line is in the units the user typed.
    host.ExpectDialog("Implausible Values")
        .ExpectText(IDC_QUESTION_TEXT,
                    "Some of these values look implausible:\n"
                    "Compressive yield strength -1 (psi) is below zero.\n"
                    "Poisson's Ratio 0.7 is outside -1 to 0.5.\n"
                    "Tensile yield strength 60000 (psi) is above the tensile ultimate strength 58015.113 (psi).\n"
                    "Modulus of elasticity 10 (psi) is below 14.503778 (psi): it looks entered in another unit.\n"
                    "Coefficient of thermal expansion 7 1/(F) is outside -0.0005555556 to 0.0005555556 1/(F): "
                    "it looks entered in another unit.\n"
                    "\n"
                    "Keep these values?")
        .Snapshot("implausible-values")
        .Press(ID_OK);
    DoubleClickRow(RowOf("A36"));
    EXPECT_TRUE(host.Done());
    const StoredValues stored = ReadStored(m_strBase, "A36");
    EXPECT_EQ(stored.poisson, 0.7);
    // Minus 1 psi is -6894.755 Pa; DOUBLE_EQ allows a difference of a few units in the last place.
    EXPECT_DOUBLE_EQ(stored.compYield, -6894.755);
}
