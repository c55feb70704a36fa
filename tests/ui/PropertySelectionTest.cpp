// Find by Property through the scripted host, and the property chart read
// back from its chart model: series, points, axes, what is left out.

#include "LibraryFixture.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "res/ResourceIds.h"
#include "views/ChartPointLayer.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"
#include "views/PropertyChartWnd.h"

#include <QCoreApplication>
#include <QTreeView>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <cstdint>
#include <map>

namespace
{
// Modulus and density stored for the sample library's materials; a36 and
// the shortcut's S235 aside, S235 keeps its modulus and has no density.
const std::map<std::string, std::pair<double, double>> VALUES = {
    {"Titanium", {1.14e11, 4430.0}}, {"S355", {2.1e11, 7850.0}}, {"6061-T6", {6.9e10, 2700.0}},
    {"PTFE", {5.0e8, 2200.0}}};

// Writes the values straight into the library with a database object of its own, before the
// program opens it. The numbers are in Pa and kg/m³ whatever the unit system is; that only decides
// how the program shows and reads them. The function returns void because the ASSERT macros need
// that, and a failed one leaves only this function, not the calling test.
void StoreValues(const std::string& indexFile, int unitSystem)
{
    CMatDatabase database(indexFile.c_str());
    ASSERT_TRUE(database.Open(indexFile.c_str()));
    for (const auto& [type, values] : VALUES)
    {
        // Each type in VALUES must exist in the sample library, since the result is used directly.
        CMaterial* material = database.FindData(type.c_str())->GetFirst();
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(material->LoadData(file));
        // The reader is closed before WriteMaterialData runs, so this function does not hold the
        // data file open for reading while the material is written.
        file.Close();
        material->SetValue(ROW_ELASTIC_MODULUS, values.first);
        material->SetValue(ROW_MASS_DENSITY, values.second);
        ASSERT_TRUE(database.WriteMaterialData(material));
    }
    // Set once after the loop and stored by the same Save that finishes the materials.
    database.SetUnitSystem(unitSystem);
    ASSERT_TRUE(database.Save());
}

// Adds to the library fixture a sample library with known values, so that the expected rows,
// points and axis ranges below can be worked out from VALUES.
class PropertySelectionTest : public LibraryTest
{
protected:
    // Values are stored first, so that the program reads them when it opens the file. In the tests
    // below system 0 shows a modulus in Pa and system 4 in psi. Callers must check for nullptr: a
    // function that returns a value can only use EXPECT, which lets the test run on.
    CVorlinDoc* OpenLibrary(int unitSystem = 0)
    {
        const std::string path = SampleLibrary();
        StoreValues(path, unitSystem);
        CVorlinDoc* document = Open(path);
        EXPECT_NE(document, nullptr);
        return document;
    }

    // The legend's entries as shown.
    static std::vector<std::string> SeriesNames(QChart& chart)
    {
        std::vector<std::string> names;
        QCoreApplication::processEvents(); // the legend lays itself out
        for (const QLegendMarker* marker : chart.legend()->markers())
        {
            // Hidden markers are skipped, so the names are those a user sees and not one for each
            // series the chart holds.
            if (marker->isVisible())
                names.push_back(marker->label().toStdString());
        }
        return names;
    }
};
}  // namespace

TEST_F(PropertySelectionTest, FindFillsTheListWithPathsAsASearchDoes)
{
    CVorlinDoc* document = OpenLibrary();
    ASSERT_NE(document, nullptr);
    // Each condition is a row of controls whose ids are the base id plus the row number, so "+ 1"
    // addresses the second row. A modulus of at least 100 GPa, or 1e11 Pa, keeps Titanium
    // (1.14e11) and S355 (2.1e11) and drops 6061-T6 (6.9e10) and PTFE (5e8). The upper density
    // bound of 8 g/cm³ is 8000 kg/m³, which both remaining materials stay under.
    m_host.ExpectDialog("Find by Property")
        .ExpectText(IDC_FIND_UNIT, "")
        .Choose(IDC_FIND_PROPERTY, "modulus of elasticity")
        .ExpectText(IDC_FIND_UNIT, "(Pa)")
        .Choose(IDC_FIND_OPERATOR, ">=")
        .Type(IDC_FIND_VALUE, "100 GPa")
        .Choose(IDC_FIND_PROPERTY + 1, "mass density")
        .ExpectText(IDC_FIND_UNIT + 1, "(kg)/(m)(m)(m)")
        .Choose(IDC_FIND_OPERATOR + 1, "between")
        .Type(IDC_FIND_VALUE + 1, "4")
        .Type(IDC_FIND_HIGH + 1, "8 g/cm^3")
        .Snapshot("42100-find-by-property")
        .PressEnter();
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    EXPECT_TRUE(m_host.Done());
    // A found row shows the material's category path in its second column. The rows come sorted by
    // name, so S355 is row 0, which the edit below relies on.
    EXPECT_EQ(ListRows(List(*document)), (std::vector<std::string>{"S355 | ~\\Material Category\\Metals\\Steels\\ | ",
                                                                    "Titanium | ~\\Material Category\\Metals\\ | "}));
    // Every list command works on the rows: Edit opens the found material.
    List(*document).ClickMaterial(List(*document).Model().MaterialAt(0));
    m_host.ExpectPropertySheet("S355").PressEscape();
    ASSERT_TRUE(List(*document).OnCommand(ID_LIST_EDIT));
    EXPECT_TRUE(m_host.Done());
}

TEST_F(PropertySelectionTest, FindResultsFillEveryColumnWithItsUnitsAndTheStatusBarCountsThem)
{
    CVorlinDoc* document = OpenLibrary(4); // U.S. customary in inches
    ASSERT_NE(document, nullptr);
    m_pApp->ShowPropertyColumns(true);
    CMatListView& list = List(*document);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    const CMatListModel& model = list.Model();
    // The property columns follow the fixed ones in the order of the property constants, so a
    // column's index is the first property column plus the constant.
    const int modulus = CMatListModel::kFirstPropertyColumn + static_cast<int>(PROP_ELASTIC_MODULUS);
    const QString header = model.headerData(modulus, Qt::Horizontal).toString();
    EXPECT_TRUE(header.contains("psi")) << header.toStdString();
    // The text is kept from the category view and compared after the find, which shows that both
    // views format the value in the same units. RowOf looks the row up each time because the find
    // puts the material in a different place.
    const std::string steelModulus = list.GetItemText(list.Model().RowOf(document->GetDatabase()->FindData("S355")->GetFirst()), modulus);
    ASSERT_FALSE(steelModulus.empty());

    m_host.ExpectDialog("Find by Property")
        .Choose(IDC_FIND_PROPERTY, "mass density")
        .Choose(IDC_FIND_OPERATOR, ">")
        .Type(IDC_FIND_VALUE, "0")
        .PressEnter();
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    // Only the four materials in VALUES have a density, so "greater than 0" finds exactly these.
    // An unset density does not count as 0 or as a match.
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(model.headerData(modulus, Qt::Horizontal).toString(), header) << "the headers keep their units";
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_FALSE(list.GetItemText(row, modulus).empty()) << list.GetItemText(row, 0);
    EXPECT_EQ(list.GetItemText(list.Model().RowOf(document->GetDatabase()->FindData("S355")->GetFirst()), modulus),
              steelModulus);
    EXPECT_EQ(Frame().MessageText(), "4 materials found");

    m_host.ExpectDialog("Material Search").Type(IDC_SEARCH_NAME, "S235").Press(ID_OK);
    ASSERT_TRUE(document->OnCommand(ID_TREE_SEARCH_MATERIAL));
    // A search by name lists two rows for S235, and the status bar counts rows in the same way as
    // after a find.
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Frame().MessageText(), "2 materials found");
}

TEST_F(PropertySelectionTest, TheChartIsANormalWindowOfItsLibraryAndFollowsItsChanges)
{
    CVorlinDoc* document = OpenLibrary();
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_CHART));
    // A QPointer turns null when the window is destroyed. That lets the test tell a window that is
    // merely closed, and can be shown again, from one that went away with its library.
    QPointer<CPropertyChartWnd> window = list.Chart();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr) << "not kept above the program's window";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowTitle().toStdString(), "Property Chart - steel.idx: Steels");

    // The list's popup menu opens the same window.
    QTest::keyClick(window.data(), Qt::Key_Escape);
    // The window was closed with Escape just before. The same pointer must become visible again,
    // so closing hides the window and the command reuses it.
    m_host.ExpectPopupMenu().Choose(ID_VIEW_PROPERTY_CHART);
    QTest::keyClick(list.ListCtrl(), Qt::Key_Menu);
    EXPECT_TRUE(m_host.Done());
    EXPECT_TRUE(window->isVisible());

    // A value typed in the sheet moves its point.
    list.ClickMaterial(document->GetDatabase()->FindData("S355")->GetFirst());
    // The library holds kg/m³ and the axis shows Mg/m³, so 8000 typed here must become 8.0 on the
    // chart. S355 is the only steel with both values, hence the single point.
    m_host.ExpectPropertySheet("S355").Type(IDC_DENSITY, "8000").PressEnter();
    ASSERT_TRUE(list.OnCommand(ID_LIST_EDIT));
    EXPECT_TRUE(m_host.Done());
    ASSERT_EQ(window->Data().Points().size(), 1u);
    EXPECT_DOUBLE_EQ(window->Data().Points().front().dX, 8.0);  // Mg/m³

    // Escape and Ctrl+W close it; a find names its result.
    QTest::keyClick(window.data(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Enter with no condition filled in finds every material. The list then no longer shows a
    // category, so the chart's title names the find instead.
    m_host.ExpectDialog("Find by Property").PressEnter();
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_CHART));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Property Chart - steel.idx: find result");
    QTest::keyClick(window.data(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());

    // Another library's chart is its own; each goes with its library.
    CVorlinDoc* other = Open(SampleLibrary("other"));
    ASSERT_NE(other, nullptr);
    Click(Tree(*other), Item(Tree(*other), "Polymers"));
    // The command goes to the library that is active, here the one opened last, so a second window
    // must appear rather than the first one changing its title.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_CHART));
    QPointer<CPropertyChartWnd> second = List(*other).Chart();
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second.data(), window.data());
    EXPECT_EQ(second->windowTitle().toStdString(), "Property Chart - other.idx: Polymers");
    // The first library carries the density typed above, so closing it brings up the update
    // question. It has to be scripted before the close command.
    m_host.ExpectDialog("Update Confirm").Press(ID_OK);
    ASSERT_TRUE(document->OnCommand(ID_FILE_CLOSE));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull()) << "closed with its library";
    EXPECT_FALSE(second.isNull());
}

TEST_F(PropertySelectionTest, FindReadsValuesInTheLibrarysUnitsAndRefusesWhatItCannotRead)
{
    CVorlinDoc* document = OpenLibrary(4);  // U.S. customary in inches
    ASSERT_NE(document, nullptr);
    // 15,000,000 psi is 1.03e11 Pa: above 6061-T6, below Titanium.
    m_host.ExpectDialog("Find by Property")
        .Choose(IDC_FIND_PROPERTY, "modulus of elasticity")
        .ExpectText(IDC_FIND_UNIT, "(psi)")
        .Choose(IDC_FIND_OPERATOR, "<")
        .Type(IDC_FIND_VALUE, "15 furlongs")
        .PressEnter()
        .Type(IDC_FIND_VALUE, "15000000")
        .Type(IDC_FIND_NAME, "t")
        .PressEnter();
    // The message comes up in the middle of the dialog's steps but is scripted as an expectation
    // of its own. It names the property by its internal name, not by the label chosen in the box.
    m_host.ExpectMessage("This condition cannot be used:\nelastic_modulus: \"furlongs\" is not understood as a unit");
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    EXPECT_TRUE(m_host.Done());
    // PTFE and 6061-T6 (S235 has no "t"); unset moduli are left out.
    EXPECT_EQ(ListRows(List(*document)), (std::vector<std::string>{"6061-T6 | ~\\Material Category\\Metals\\aluminium\\ | ",
                                                                    "PTFE | ~\\Material Category\\Polymers\\ | "}));

    // One lbm/in³ is about 27,680 kg/m³, well above the densest material, S355 at 7850, so nothing
    // can match.
    m_host.ExpectDialog("Find by Property")
        .Choose(IDC_FIND_PROPERTY, "mass density")
        .Choose(IDC_FIND_OPERATOR, ">")
        .Type(IDC_FIND_VALUE, "1 lbm/in^3")
        .PressEnter();
    m_host.ExpectMessage("No material meets the conditions.");
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    EXPECT_TRUE(m_host.Done());
    EXPECT_EQ(List(*document).GetItemCount(), 2);  // the last result stays
}

TEST_F(PropertySelectionTest, FindSearchesTheCurrentCategoryWhenAsked)
{
    CVorlinDoc* document = OpenLibrary();
    ASSERT_NE(document, nullptr);
    Click(Tree(*document), Item(Tree(*document), "Metals"));
    // The scope starts at the whole library even though Metals is selected in the tree; the
    // category has to be chosen. Below 5000 kg/m³ lie Titanium (4430), 6061-T6 (2700) and PTFE
    // (2200), while S355 (7850) is too dense. The scope takes in subcategories, which is why
    // 6061-T6 from aluminium is found.
    m_host.ExpectDialog("Find by Property")
        .ExpectText(IDC_FIND_SCOPE, "The whole library")
        .Choose(IDC_FIND_PROPERTY, "mass density")
        .Choose(IDC_FIND_OPERATOR, "<")
        .Type(IDC_FIND_VALUE, "5000")
        .Choose(IDC_FIND_SCOPE, "~\\Material Category\\Metals\\")
        .PressEnter();
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    EXPECT_TRUE(m_host.Done());
    // PTFE lies outside Metals.
    EXPECT_EQ(ListRows(List(*document)), (std::vector<std::string>{"6061-T6 | ~\\Material Category\\Metals\\aluminium\\ | ",
                                                                    "Titanium | ~\\Material Category\\Metals\\ | "}));
}

TEST_F(PropertySelectionTest, ChartShowsTheListedMaterialsAndFollowsTheList)
{
    CVorlinDoc* document = OpenLibrary();
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    ASSERT_TRUE(Frame().ExecuteCommand(ID_VIEW_PROPERTY_CHART));
    CPropertyChartWnd* window = list.Chart();
    ASSERT_NE(window, nullptr);
    // The reference is kept for the whole test, so the later checks also require that the window
    // refills this chart and does not replace it.
    QChart& chart = *window->Chart();

    // S355 alone: S235 has no density and a36 nothing.
    EXPECT_EQ(SeriesNames(chart), std::vector<std::string>{"Steels"});
    auto* series = qobject_cast<QScatterSeries*>(chart.series().front());
    ASSERT_NE(series, nullptr);
    // In the units the axes name: Mg/m³ and GPa.
    EXPECT_EQ(series->points(), QList<QPointF>{QPointF(7.85, 210.0)});
    // Steels lists three materials. One becomes a point and the other two are counted here, so
    // none disappears without a trace.
    EXPECT_EQ(window->LeftOutText().toStdString(), "2 materials without a value on an axis left out");
    auto* x = qobject_cast<QLogValueAxis*>(chart.axes(Qt::Horizontal).front());
    auto* y = qobject_cast<QLogValueAxis*>(chart.axes(Qt::Vertical).front());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->titleText().toStdString(), "mass density (Mg/m\u00b3)");
    EXPECT_EQ(y->titleText().toStdString(), "modulus of elasticity (GPa)");
    // Logarithmic axes run over whole decades around the points: 7.85 lies between 1 and 10, and
    // 210 between 100 and 1000.
    EXPECT_DOUBLE_EQ(x->min(), 1.0);
    EXPECT_DOUBLE_EQ(x->max(), 10.0);
    EXPECT_DOUBLE_EQ(y->min(), 100.0);
    EXPECT_DOUBLE_EQ(y->max(), 1000.0);

    // The list filled again: the chart follows, a series a category in the
    // order the list's rows (6061-T6, PTFE, S355, Titanium) bring them.
    Click(Tree(*document), Item(Tree(*document), "Metals"));
    m_host.ExpectDialog("Find by Property")
        .Choose(IDC_FIND_PROPERTY, "mass density")
        .Choose(IDC_FIND_OPERATOR, ">")
        .Type(IDC_FIND_VALUE, "0")
        .PressEnter();
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    EXPECT_EQ(SeriesNames(chart), (std::vector<std::string>{"aluminium", "Polymers", "Steels", "Metals"}));
    // The find brings in the four materials with a density, and each of them also has a modulus,
    // so nothing is left out this time.
    EXPECT_EQ(window->Data().Points().size(), 4u);
    EXPECT_EQ(window->LeftOutText().toStdString(), "");

    // Linear axes from 0 to a round number above the points.
    window->SetLogarithmic(false);
    // Switching to linear puts axes of another class in the chart, so they are fetched again; the
    // x and y taken above must not be used from here on. The largest density is 7.85, which rounds
    // up to 8.
    auto* linear = qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).front());
    ASSERT_NE(linear, nullptr);
    EXPECT_DOUBLE_EQ(linear->min(), 0.0);
    EXPECT_DOUBLE_EQ(linear->max(), 8.0);
    // No Poisson's ratio is stored for the four listed materials, so all of them drop off the
    // chart. The ratio has no unit, so its title has no brackets.
    window->SetAxes(PROP_ELASTIC_MODULUS, PROP_POISSON_RATIO);
    EXPECT_EQ(chart.axes(Qt::Vertical).front()->titleText().toStdString(), "Poisson's ratio");
    EXPECT_EQ(window->LeftOutText().toStdString(), "4 materials without a value on an axis left out");
}

TEST_F(PropertySelectionTest, ClickingAPointSelectsItsRowAndADoubleClickOpensItsSheet)
{
    CVorlinDoc* document = OpenLibrary();
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    CPropertyChartWnd* window = list.ShowChart();
    auto* series = qobject_cast<QScatterSeries*>(window->Chart()->series().front());
    ASSERT_NE(series, nullptr);

    // The click is handed to the window directly, with the point as the series holds it, in axis
    // units. The last argument tells a double click (true) from a single one (false).
    window->OnPointClicked(series, series->at(0), false);
    // Pending events are handled before the list is looked at, so a selection made through the
    // event queue is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.GetSelectedMaterials().size(), 1u);
    EXPECT_STREQ(list.GetSelectedMaterials().front()->GetType(), "S355");
    EXPECT_EQ(list.GetItemText(list.ClickedItem(), 0), "S355");

    // The sheet shows 7850 in the library's unit for the point drawn at 7.85. It has to be
    // scripted before the double click that opens it.
    m_host.ExpectPropertySheet("S355").ExpectText(IDC_DENSITY, "7850").PressEscape();
    window->OnPointClicked(series, series->at(0), true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_host.Done());
    // No point of the series lies at (1, 1), so the lookup must return nullptr and not the nearest
    // material.
    EXPECT_EQ(window->MaterialAt(series, QPointF(1.0, 1.0)), nullptr);
}

TEST_F(PropertySelectionTest, ChartSavesAsPngAndSvgWithNamesOnRequest)
{
    CVorlinDoc* document = OpenLibrary();
    ASSERT_NE(document, nullptr);
    Click(Tree(*document), Item(Tree(*document), "Metals"));
    m_host.ExpectDialog("Find by Property").PressEnter();  // no condition: every material
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FIND_BY_PROPERTY));
    CPropertyChartWnd* window = List(*document).ShowChart();
    window->SetNamesShown(true);
    // Names go to the materials that have a point, the four with both values, although the find
    // lists every material.
    EXPECT_EQ(window->NameCount(), 4);
    // Passing false keeps the fixture from creating the files, so they can only come from SaveTo.
    // The file's extension selects the format.
    const std::string png = FileIn("chart.png", false);
    const std::string svg = FileIn("chart.svg", false);
    EXPECT_TRUE(window->SaveTo(QString::fromStdString(png)));
    EXPECT_TRUE(window->SaveTo(QString::fromStdString(svg)));
    QFile picture(QString::fromStdString(png));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Every PNG file begins with the byte 0x89 followed by the letters PNG, so this checks the
    // content and not just the name.
    EXPECT_TRUE(picture.read(8).startsWith("\x89PNG"));
    QFile drawing(QString::fromStdString(svg));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    EXPECT_TRUE(drawing.readAll().contains("<svg"));
    // A folder that does not exist must be reported through the return value; SaveTo does not
    // create it.
    EXPECT_FALSE(window->SaveTo(QString::fromStdString(Folder() + "/no/such/folder/chart.png")));
}

TEST(ChartPointLayerTest, FindsThePointUnderTheMouseAndReportsClicks)
{
    // Stand-ins: the layer compares material pointers, never reads them.
    const auto* first = reinterpret_cast<const CMaterial*>(std::uintptr_t{0x10});
    const auto* second = reinterpret_cast<const CMaterial*>(std::uintptr_t{0x20});
    QChartView view;
    QChart* chart = view.chart();
    // This series holds no points. It is attached to both axes only so that values can be
    // converted to positions in the chart.
    auto* mapping = new QScatterSeries;
    chart->addSeries(mapping);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setRange(0, 10);
    y->setRange(0, 10);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    mapping->attachAxis(x);
    mapping->attachAxis(y);
    // The view gets a size and is shown, and its events are handled, before any position is taken:
    // the conversion depends on the laid-out plot area.
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();

    QImage marker(8, 8, QImage::Format_ARGB32_Premultiplied);
    auto* layer = new CChartPointLayer(*chart, *mapping, {marker});
    layer->SetPoints({{QPointF(2, 2), 0, first}, {QPointF(8, 8), 0, second}});
    const QPointF atSecond = chart->mapToPosition(QPointF(8, 8), mapping);
    // The marker is 8 pixels wide, so a spot 2 pixels right of and 2 above the centre still lies
    // on it. The middle of the plot, (5, 5), is far from both points and must give nullptr.
    ASSERT_NE(layer->PointAt(atSecond + QPointF(2, -2)), nullptr);
    EXPECT_EQ(layer->PointAt(atSecond + QPointF(2, -2))->pMaterial, second);
    EXPECT_EQ(layer->PointAt(chart->mapToPosition(QPointF(5, 5), mapping)), nullptr);

    std::vector<std::pair<const CMaterial*, bool>> clicks;
    layer->m_onClicked = [&](const CChartPointLayer::CPoint& point, bool bDouble) {
        clicks.emplace_back(point.pMaterial, bDouble);
    };
    // QTest needs a position in the viewport, so the value is converted in steps: from axis units
    // to the chart, from there to the scene, and then to the view.
    const QPoint onFirst = view.mapFromScene(chart->mapToScene(chart->mapToPosition(QPointF(2, 2), mapping)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onFirst);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onFirst);
    ASSERT_FALSE(clicks.empty());
    // Only the first and the last report are checked, because a double click is made up of several
    // mouse events and may report single clicks before the double one.
    EXPECT_EQ(clicks.front(), std::make_pair(first, false));
    EXPECT_EQ(clicks.back(), std::make_pair(first, true));
}
