// The material list's property columns (View > Property Columns), its
// sorting by a click on a column's header, and the tooltips of its cells.
#include "LibraryFixture.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "framework/Settings.h"
#include "framework/testing/Screenshot.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

namespace
{

// S235's eight stored values (SI, metres).
const std::vector<std::pair<int, double>> kS235 = {
    {ROW_ELASTIC_MODULUS, 2.0e11},  {ROW_POISSON_RATIO, 0.29},      {ROW_MASS_DENSITY, 7850.0},
    {ROW_THERMAL_EXPANSION, 1.2e-5}, {ROW_TENSILE_YIELD, 2.35e8},    {ROW_COMPRESSIVE_YIELD, 2.35e8},
    {ROW_TENSILE_ULTIMATE, 3.6e8},  {ROW_COMPRESSIVE_ULTIMATE, 3.6e8},
};

// Goes through the engine before the program opens the library, so the values are already on disk
// when the list reads them. A failed ASSERT leaves only this helper; the caller carries on and
// fails at its own checks.
void WriteValues(const std::string& indexFile, const std::string& category, const char* type,
                 const std::vector<std::pair<int, double>>& values)
{
    CMatDatabase database(indexFile.c_str());
    ASSERT_TRUE(database.Open(indexFile.c_str()));
    CMaterial* material = database.FindMaterial(FindCategory(database, category), type);
    ASSERT_NE(material, nullptr);
    // The whole record is loaded before single rows are set, so rows that are not in values are
    // written back as they were. A36's shorter calls below rely on this: they name one row out of
    // eight.
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(material->LoadData(file));
    // The reader is closed before the database opens the same file to write it.
    file.Close();
    for (const auto& [row, value] : values)
        material->SetValue(row, value);
    ASSERT_TRUE(database.WriteMaterialData(material));
    ASSERT_TRUE(database.Save());
}

std::vector<std::string> Headers(const CMatListView& list)
{
    // Read from the model the view is attached to, in model order, so the result is what a user
    // reads in the header and does not depend on where a section was dragged.
    std::vector<std::string> headers;
    const QAbstractItemModel& model = *list.ListCtrl()->model();
    for (int column = 0; column < model.columnCount(); ++column)
        headers.push_back(model.headerData(column, Qt::Horizontal).toString().toStdString());
    return headers;
}

// The texts of a row from the first property column on.
std::vector<std::string> Values(const CMatListView& list, int row)
{
    std::vector<std::string> values;
    // With the property columns off the loop has nothing to visit and the result is empty; with
    // all 11 columns it gives eight texts.
    for (int column = CMatListModel::kFirstPropertyColumn; column < list.Model().columnCount(); ++column)
        values.push_back(list.GetItemText(row, column));
    return values;
}

std::vector<std::string> Types(const CMatListView& list)
{
    // Rows are read from top to bottom as displayed, which is why comparing this vector checks the
    // sort order as well as the contents.
    std::vector<std::string> types;
    for (int row = 0; row < list.GetItemCount(); ++row)
        types.push_back(list.GetItemText(row, 0));
    return types;
}

void ClickHeader(const CMatListView& list, int column)
{
    // The click goes to the header's viewport, because that widget receives the mouse events of a
    // Qt scroll area.
    QHeaderView& header = *list.ListCtrl()->header();
    // The middle of the section is used because a press near its edge would start a resize instead
    // of a sort. The position is relative to the viewport and so follows horizontal scrolling: a
    // section starting at 120 and 60 wide is clicked at x = 150.
    const QPoint point(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
}

// The tooltip that a pause of the mouse over a cell shows; empty: none.
std::string TipOverCell(QTreeView& rows, int row, int column)
{
    // Qt hides a tooltip with a delay. Without the wait the tip of the previous cell could still
    // be visible and be taken for the answer of this one; if it stays for two seconds, the text
    // returned matches no expectation, not even the empty one.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return "(the tooltip before did not go)";
    // The centre of the cell has to lie in the visible part of the list, so callers make the
    // window wide enough first.
    const QPoint point = rows.visualRect(rows.model()->index(row, column)).center();
    // The event is sent directly instead of resting the mouse and waiting for Qt's hover time. It
    // is handled before sendEvent returns, so the tooltip can be read at once.
    QHelpEvent pause(QEvent::ToolTip, point, rows.viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(rows.viewport(), &pause);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

} // namespace

class MaterialListColumnsTest : public LibraryTest
{
protected:
    // The values are written before Open, since the program has to find them in the files. The
    // result can be null, so each caller asserts it before use.
    CVorlinDoc* OpenWithValues()
    {
        const std::string index = SampleLibrary();
        WriteValues(index, "Metals/Steels", "S235", kS235);
        return Open(index);
    }

    void ChooseUnitSystem(CVorlinDoc& document, int button)
    {
        // The answers are queued before the command runs: the dialog is modal and is opened and
        // closed inside ExecuteCommand. The button picks the system and ID_OK confirms it.
        m_host.ExpectDialog("Unit Systems").Press(button).Press(ID_OK);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_UNIT_SYSTEM));
        ASSERT_TRUE(m_host.Done());
        // Choosing a system counts as a change of the library; the flag is cleared so that closing
        // the window does not ask about saving.
        document.SetChanged(false);
    }
};

TEST_F(MaterialListColumnsTest, ShowsTheEightValuesWithTheirUnitsInTheLibrarysUnitSystem)
{
    CVorlinDoc* document = OpenWithValues();
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    // The three fixed columns are type, description and time; the command adds eight more.
    EXPECT_EQ(list.Model().columnCount(), 3) << "off until the user turns them on";
    EXPECT_FALSE(Frame().QueryCommand(ID_VIEW_PROPERTY_COLUMNS).IsChecked());

    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_COLUMNS));
    EXPECT_TRUE(Frame().QueryCommand(ID_VIEW_PROPERTY_COLUMNS).IsChecked());
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    ASSERT_EQ(Types(list), (std::vector<std::string>{"S235", "S355", "a36"}));

    // SI in metres: the values as stored.
    EXPECT_EQ(Headers(list), (std::vector<std::string>{
                                 "Mat. Types", "Descriptions", "Last Updated", "Modulus of elasticity (Pa)",
                                 "Poisson's Ratio", "Mass Density (kg)/(m)(m)(m)",
                                 "Coefficient of thermal expansion 1/(C)", "Tensile yield strength (Pa)",
                                 "Compressive yield strength (Pa)", "Tensile ultimate strength (Pa)",
                                 "Compressive ultimate strength (Pa)"}));
    // Every cell has at most six significant digits here, so 7850 kg/m^3 stays 7850 while 2.35e8
    // Pa already needs an exponent, being above 10^7.
    EXPECT_EQ(Values(list, 0), (std::vector<std::string>{"2e+11", "0.29", "7850", "1.2e-05", "2.35e+08", "2.35e+08",
                                                         "3.6e+08", "3.6e+08"}));
    // S355 got no values, and its record reads as zeros. An empty cell means something else: a
    // record that could not be read.
    EXPECT_EQ(Values(list, 1), std::vector<std::string>(8, "0")) << "a record never given values";
    // The larger window serves the picture; the events are processed so that the layout is
    // finished before it is taken.
    Frame().resize(1400, 520);
    Tree(*document).GetParentFrame()->SubWindow()->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fw::testing::SaveScreenshot(Frame(), "list-with-property-columns"));

    // U.S. customary in inches: 1 psi = 6894.755 Pa, 1 lbm/in^3 = 27657.59 kg/m^3,
    // 1/F = 1/C / 1.8; six significant digits, an exponent only outside
    // 0.001 to 10^7, the same rule in every row of a column.
    //   2e11 / 6894.755 = 29007557.19 -> 2.90076e+07
    //   7850 / 27657.590157700004 = 0.283828054 -> 0.283828
    //   1.2e-5 / 1.799999856 = 6.6666672e-06 -> 6.66667e-06
    //   2.35e8 / 6894.755 = 34083.8797 -> 34083.9;  3.6e8 / 6894.755 = 52213.6029 -> 52213.6
    ChooseUnitSystem(*document, IDC_UNIT_US_INCH);
    // No category is clicked between the choice and these checks, so the list already on screen
    // has to change its headers and its cells by itself.
    const std::vector<std::string> inch = Headers(list);
    // The first three headers carry no unit and are left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(inch.begin() + 3, inch.end()),
              (std::vector<std::string>{"Modulus of elasticity (psi)", "Poisson's Ratio",
                                        "Mass Density (lbm)/(in)(in)(in)", "Coefficient of thermal expansion 1/(F)",
                                        "Tensile yield strength (psi)", "Compressive yield strength (psi)",
                                        "Tensile ultimate strength (psi)", "Compressive ultimate strength (psi)"}));
    EXPECT_EQ(Values(list, 0), (std::vector<std::string>{"2.90076e+07", "0.29", "0.283828", "6.66667e-06", "34083.9",
                                                         "34083.9", "52213.6", "52213.6"}));

    // SI in millimetres after a new filling: 1 MPa = 1e6 Pa, 1 kg/mm^3 = 1e9 kg/m^3.
    ChooseUnitSystem(*document, IDC_UNIT_SI_MILLIMETER);
    // The list is filled anew here, to show that a filling uses the system chosen before it.
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    // 2e11 / 1e6 = 200000, 7850 / 1e9 = 7.85e-06 and 2.35e8 / 1e6 = 235. Poisson's ratio has no
    // unit, and the expansion stays per degree Celsius, so both keep their stored numbers.
    EXPECT_EQ(Values(list, 0),
              (std::vector<std::string>{"200000", "0.29", "7.85e-06", "1.2e-05", "235", "235", "360", "360"}));
}

// A column's values follow one rule, 3153639936 and 1.0807e10 alike; a
// value the cell rounds shows its exact value as a tooltip, one it shows
// exactly none.
TEST_F(MaterialListColumnsTest, ACellKeepsItsColumnsRuleAndItsTooltipTheExactValue)
{
    const std::string index = SampleLibrary();
    WriteValues(index, "Metals/Steels", "S235", kS235);
    // Ten significant digits, so the cell has to round to 3.15364e+09 and the tooltip has
    // something to add.
    WriteValues(index, "Metals/Steels", "S355", {{ROW_ELASTIC_MODULUS, 3153639936.0}});
    // Five significant digits, so six show the value exactly and no tooltip is due.
    WriteValues(index, "Metals/Steels", "a36", {{ROW_ELASTIC_MODULUS, 1.0807e10}});
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_COLUMNS));
    Frame().resize(1400, 520);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    ASSERT_EQ(Types(list), (std::vector<std::string>{"S235", "S355", "a36"}));
    const int modulus = CMatListModel::kFirstPropertyColumn;
    EXPECT_EQ(list.GetItemText(1, modulus), "3.15364e+09");
    EXPECT_EQ(list.GetItemText(2, modulus), "1.0807e+10");
    QTreeView& rows = *list.ListCtrl();
    // The tooltip gives all digits, and a whole number ends in .0 there.
    EXPECT_EQ(TipOverCell(rows, 1, modulus), "3153639936.0");
    EXPECT_EQ(TipOverCell(rows, 2, modulus), "") << "1.0807e+10 is the value";
    ChooseUnitSystem(*document, IDC_UNIT_US_INCH);
    // The tooltip converts like the cell does: 2e11 / 6894.755 with the digits of the double,
    // where the cell shows 2.90076e+07. The list was not refilled after the choice.
    EXPECT_EQ(TipOverCell(rows, 0, modulus), "29007557.193837926");
    EXPECT_EQ(TipOverCell(rows, 0, modulus + 1), "") << "Poisson's ratio 0.29 shown as it is";
}

TEST_F(MaterialListColumnsTest, TheChoiceIsKeptInTheSettingsForEveryList)
{
    CVorlinDoc* first = OpenWithValues();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_COLUMNS));
    // The setting is read while the program still runs, so it has to be written when the command
    // is executed and not at the end.
    EXPECT_TRUE(fw::OpenUserSettings(m_places.profileKey)->value(QStringLiteral("Settings/PropertyColumns")).toBool());
    CVorlinDoc* second = NewDocument();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(List(*second).Model().columnCount(), 11) << "a new window has them too";

    // The next start of the program shows them from the start.
    m_pApp->CloseAllDocuments();
    // Destroying the program ends the first session; first and second point to closed documents
    // from here on and must not be used. StartAndReveal then builds a new program from the same
    // settings.
    m_pApp.reset();
    ASSERT_NE(StartAndReveal(), nullptr);
    EXPECT_TRUE(Frame().QueryCommand(ID_VIEW_PROPERTY_COLUMNS).IsChecked());
    CVorlinDoc* again = NewDocument();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(List(*again).Model().columnCount(), 11);

    // The command is a toggle, so the second session's first use turns the columns off again.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_COLUMNS));
    EXPECT_EQ(List(*again).Model().columnCount(), 3) << "turned off in every open list";
}

TEST_F(MaterialListColumnsTest, AValueWhoseRecordCannotBeReadShowsEmpty)
{
    const std::string index = SampleLibrary();
    WriteValues(index, "Metals/Steels", "S235", kS235);
    // The data file ends inside the records: PTFE's lies past the end.
    CMatDatabase probe(index.c_str());
    // A second reader of the library finds out where PTFE's record begins; the program itself has
    // not opened the files yet.
    ASSERT_TRUE(probe.Open(index.c_str()));
    const std::int32_t ptfe = probe.FindMaterial(FindCategory(probe, "Polymers"), "PTFE")->m_nOffset;
    const std::string dataFile = probe.GetDataFile();
    // The file keeps the first 100 bytes of PTFE's record, so the record begins but is not
    // complete, while those stored before it stay whole.
    ASSERT_TRUE(QFile::resize(QString::fromStdString(dataFile), ptfe + 100));

    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_COLUMNS));
    Click(Tree(*document), Item(Tree(*document), "Polymers"));
    ASSERT_EQ(Types(List(*document)), std::vector<std::string>{"PTFE"});
    // Eight empty texts and not zeros: a value that cannot be read must not look like a stored 0.
    EXPECT_EQ(Values(List(*document), 0), std::vector<std::string>(8, ""));
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    EXPECT_EQ(Values(List(*document), 0)[0], "2e+11") << "the records before the end are read";
}

TEST_F(MaterialListColumnsTest, AHeaderClickSortsByThatColumnAndTheOrderIsKeptForTheWindow)
{
    CVorlinDoc* document = OpenWithValues();
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    CMatTreeView& tree = Tree(*document);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_COLUMNS));
    Click(tree, Item(tree, "Metals/Steels"));
    ASSERT_EQ(Types(list), (std::vector<std::string>{"S235", "S355", "a36"})) << "the type names' byte order first";

    // The selected row and the clicked row go with their material.
    QTreeView& rows = *list.ListCtrl();
    // The selection is set through the selection model and the clicked row by the mouse; both are
    // a36 in row 2, and both have to follow it when the rows move.
    rows.selectionModel()->select(rows.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualRect(rows.model()->index(2, 1)).center());

    // Numbers as numbers: S235's modulus 2e11 is larger than the zeros;
    // equal values in the type names' order.
    ClickHeader(list, CMatListModel::kFirstPropertyColumn);
    // S355 and a36 both have modulus 0, so their names decide, and by bytes 'S' comes before 'a'.
    // S235 with 2e11 is last.
    EXPECT_EQ(Types(list), (std::vector<std::string>{"S355", "a36", "S235"}));
    EXPECT_EQ(list.GetItemText(list.ClickedItem(), 0), "a36");
    ASSERT_EQ(list.GetSelectedMaterials().size(), 1u);
    EXPECT_STREQ(list.GetSelectedMaterials().front()->GetType(), "a36");
    ClickHeader(list, CMatListModel::kFirstPropertyColumn);
    // Only the values are turned round. S355 still stands before a36, where a plain reversal of
    // the rows would give S235, a36, S355.
    EXPECT_EQ(Types(list), (std::vector<std::string>{"S235", "S355", "a36"})) << "a second click turns it round";
    EXPECT_TRUE(rows.header()->isSortIndicatorShown());
    EXPECT_EQ(rows.header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Texts in the tree's order: letters without regard to case.
    ClickHeader(list, 0);
    // Another column starts ascending again, although the last one was descending. Here a36 comes
    // first, unlike in the byte order the list starts with.
    EXPECT_EQ(Types(list), (std::vector<std::string>{"a36", "S235", "S355"}));
    ClickHeader(list, 1);
    EXPECT_EQ(Types(list), (std::vector<std::string>{"a36", "S355", "S235"}))
        << "ASTM A36, High-strength structural steel, Structural steel";

    // Kept when the list is filled again, from another category too.
    Click(tree, Item(tree, "Metals"));
    // Listing Metals in between replaces the rows, so the order must belong to the list and not to
    // its contents.
    Click(tree, Item(tree, "Metals/Steels"));
    EXPECT_EQ(Types(list), (std::vector<std::string>{"a36", "S355", "S235"}));
}

TEST_F(MaterialListColumnsTest, TimesSortAsTimes)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    CMatDatabase& database = *document->GetDatabase();
    CMatCategory* steels = FindCategory(database, "Metals/Steels");
    // Times a text order would sort wrongly: December 2025 before March 2026.
    const auto stamp = [&](const char* type, int year, int month, int day) {
        CMatTime time;
        // CMatTime counts years from 1900 and months from 0, as the C library's tm does: March
        // 2026 is year 126, month 2.
        time.m_nYear = year - 1900;
        time.m_nMonth = month - 1;
        time.m_nDayOfMonth = day;
        time.m_nHour = 9;
        // The time is set in memory only, on the record of the type, so it has to be done before
        // the click below fills the list.
        database.FindMaterial(steels, type)->GetShared()->m_tmUpdated = time;
    };
    stamp("S235", 2026, 3, 1);
    stamp("S355", 2025, 12, 24);
    stamp("a36", 2026, 1, 15);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    ClickHeader(list, 2);
    // As texts the order would be a36 (01/15), S235 (03/01), S355 (12/24); by time the December of
    // the year before is first.
    EXPECT_EQ(Types(list), (std::vector<std::string>{"S355", "a36", "S235"}));
    EXPECT_EQ(list.GetItemText(0, 2), "12/24/2025  09:00:00");
}

TEST_F(MaterialListColumnsTest, ACellCutShortShowsItsWholeTextAsATooltipAndACellThatFitsShowsNone)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    CMatTreeView& tree = Tree(*document);
    QTreeView& rows = *list.ListCtrl();
    Frame().resize(900, 500);
    Click(tree, Item(tree, "Metals/Steels"));
    ASSERT_EQ(Types(list), (std::vector<std::string>{"S235", "S355", "a36"}));
    // Fixed widths decide what is cut: 120 pixels hold S355, 60 do not hold the long description,
    // and 400 do.
    rows.header()->resizeSection(0, 120);
    rows.header()->resizeSection(1, 60);
    EXPECT_EQ(TipOverCell(rows, 1, 1), "High-strength structural steel");
    EXPECT_EQ(TipOverCell(rows, 1, 0), "") << "S355 fits its cell";
    rows.header()->resizeSection(1, 400);
    EXPECT_EQ(TipOverCell(rows, 1, 1), "") << "the same text once its column is wide enough";

    // The path column of a search result.
    DatabaseCommand(tree, ID_TREE_SEARCH_MATERIAL,
                    [this] { m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, "PTFE").Press(ID_OK); });
    ASSERT_EQ(list.GetItemCount(), 1);
    // Column 1 is still 400 wide from the step before, so it is narrowed again to cut the path.
    rows.header()->resizeSection(1, 60);
    EXPECT_EQ(TipOverCell(rows, 0, 1), "~\\Material Category\\Polymers\\");
    rows.header()->resizeSection(1, 400);
    EXPECT_EQ(TipOverCell(rows, 0, 1), "");
}
