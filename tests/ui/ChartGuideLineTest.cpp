// The property chart of the examples' library as an engineer reads it: axes
// in engineering units, the left-out named, a guide line chosen through the
// scripted host, dragged with the mouse and its candidates selected.

#include "ExamplesLibraryFixture.h"

#include "res/ResourceIds.h"
#include "units/NumberText.h"
#include "views/ChartAxisLayer.h"
#include "views/ChartGuideLayer.h"
#include "views/PropertyChartWnd.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace
{
class ChartGuideLineTest : public ExamplesLibraryTest
{
protected:
    CPropertyChartWnd& ShownChart()
    {
        CPropertyChartWnd* chart = List().ShowChart();
        chart->resize(1000, 700);
        QCoreApplication::processEvents();
        return *chart;
    }

    // A press, a move with the button held and a release on the chart's view, at places of the chart.
    static void Drag(CPropertyChartWnd& chart, const QPointF& from, const QPointF& to)
    {
        QWidget* viewport = chart.View()->viewport();
        const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
            const QPointF local = chart.View()->mapFromScene(chart.Chart()->mapToScene(at));
            QMouseEvent event(type, local, viewport->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    QPointF PlaceOf(CPropertyChartWnd& chart, const char* pszType) const
    {
        for (const CChartPoint& point : chart.Data().Points())
        {
            if (point.pEntry == Material(pszType))
                return chart.Chart()->mapToPosition(QPointF(point.dX, point.dY), chart.Chart()->series().back());
        }
        ADD_FAILURE() << pszType << " is not on the chart";
        return {};
    }
};

QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}
}  // namespace

TEST_F(ChartGuideLineTest, TheChartReadsInEngineeringUnitsAndNamesWhatItLeftOut)
{
    CPropertyChartWnd& chart = ShownChart();
    ASSERT_NE(chart.AxisLayer(), nullptr);
    // A decade of density is wide enough for 1, 2 and 5; the modulus's three decades are too.
    EXPECT_EQ(chart.AxisLayer()->Labels(true), Strings({"1", "2", "5", "10"}));
    EXPECT_EQ(chart.AxisLayer()->Labels(false),
              Strings({"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
    EXPECT_EQ(chart.Data().X().Title(), "mass density (Mg/m\u00b3)");
    EXPECT_EQ(chart.Data().Y().Title(), "modulus of elasticity (GPa)");
    EXPECT_EQ(chart.TipOf(Material("Ti-6Al-4V")).toStdString(), "Ti-6Al-4V\n4.43 Mg/m\u00b3, 114 GPa");
    EXPECT_EQ(chart.LeftOutItems(), Strings({"A48 Class 40 - no value on an axis", "PA66 Zytel 103HSL - no value on an axis"}));

    // In U.S. units the axes take their customary units.
    chart.SetMaterials({chart.Data().Points().front().pEntry, Material("Ti-6Al-4V")},
                       m_pDocument->GetDatabase()->GetDataFile(), 4);
    EXPECT_EQ(chart.Data().X().Title(), "mass density (lbm/in\u00b3)");
    EXPECT_EQ(chart.Data().Y().Title(), "modulus of elasticity (Msi)");
    EXPECT_TRUE(chart.LeftOutItems().isEmpty());
}

TEST_F(ChartGuideLineTest, AGuideLineRingsAndListsTheCandidatesAndIsDraggedParallelToItself)
{
    CPropertyChartWnd& chart = ShownChart();
    m_host.ExpectDialog("Guide Line")
        .Choose(IDC_GUIDE_CHOICE, "Beam, light and stiff: E^0.5/rho")
        .ExpectText(IDC_GUIDE_INDEX, "E^0.5/rho")
        .ExpectText(IDC_GUIDE_VALUE, "")
        .PressEnter();
    chart.ChooseGuide();
    EXPECT_TRUE(m_host.Done());
    ASSERT_TRUE(chart.IsGuideShown());
    EXPECT_EQ(chart.CandidateItems(), Strings({"CFRP 8552/AS4 UD  7.515"}));
    const QLineF line = chart.GuideLayer()->PlacedLine();
    ASSERT_FALSE(line.isNull());
    // Slope 2 in decades: one decade of density is two of modulus.
    const QRectF plot = chart.Chart()->plotArea();
    const double dDecadeX = plot.width() / 1.0;   // 1 to 10 Mg/m³
    const double dDecadeY = plot.height() / 3.0;  // 1 to 1000 GPa
    EXPECT_NEAR((line.p1().y() - line.p2().y()) / dDecadeY / ((line.p2().x() - line.p1().x()) / dDecadeX), 2.0, 0.01);

    // Dragged by the mouse down to just below S355 (1.846): seven at least as good.
    const QPointF steel = PlaceOf(chart, "S355") + QPointF(0, 2);
    Drag(chart, line.pointAt(0.5), steel);
    EXPECT_EQ(chart.CandidateItems(),
              Strings({"CFRP 8552/AS4 UD  7.515", "Alumina 99.5%  5.119", "Soda-lime float  3.347", "6061-T6  3.074",
                       "Ti-6Al-4V  2.41", "GFRP polyester  2.304", "S355  1.846"}));
    const QLineF moved = chart.GuideLayer()->PlacedLine();
    EXPECT_NEAR((moved.p1().y() - moved.p2().y()) / (moved.p2().x() - moved.p1().x()),
                (line.p1().y() - line.p2().y()) / (line.p2().x() - line.p1().x()), 1e-6)
        << "parallel to itself";

    // "Select in List" selects them in the library's list (in its order, by type name).
    chart.SelectCandidates();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"6061-T6", "Alumina 99.5%", "CFRP 8552/AS4 UD", "GFRP polyester",
                                                    "S355", "Soda-lime float", "Ti-6Al-4V"}));
    EXPECT_STREQ(List().ClickedMaterial()->GetType(), "CFRP 8552/AS4 UD");

    // The dialog offers the line's index and value; "(none)" takes it away.
    m_host.ExpectDialog("Guide Line")
        .ExpectText(IDC_GUIDE_INDEX, "E^0.5/rho")
        .ExpectText(IDC_GUIDE_VALUE, SignificantText(chart.Guide()->Value(), 4))
        .Choose(IDC_GUIDE_CHOICE, "(none)")
        .ExpectText(IDC_GUIDE_INDEX, "")
        .PressEnter();
    chart.ChooseGuide();
    EXPECT_TRUE(m_host.Done());
    EXPECT_FALSE(chart.IsGuideShown());
    EXPECT_EQ(chart.Guide(), nullptr);
}

TEST_F(ChartGuideLineTest, AGuideThatDoesNotFitIsRefusedAndOneTheAxesNoLongerFitWaits)
{
    CPropertyChartWnd& chart = ShownChart();
    // Not understood: the dialog stays open with what was typed.
    m_host.ExpectDialog("Guide Line").Type(IDC_GUIDE_INDEX, "E^0.5/roh").PressEnter().PressEscape();
    m_host.ExpectMessage("This guide line cannot be drawn:\n\"roh\" is not a property; the properties are E "
                         "(elastic_modulus), alpha (thermal_expansion), nu (poisson_ratio), sy (tensile_yield), syc "
                         "(compressive_yield), su (tensile_ultimate), suc (compressive_ultimate), rho (mass_density)");
    chart.ChooseGuide();
    // Not on these axes.
    m_host.ExpectDialog("Guide Line").Type(IDC_GUIDE_INDEX, "sy/rho").PressEnter();
    m_host.ExpectMessage("This guide line cannot be drawn:\n\"sy/rho\" uses tensile yield (sy), which is on neither axis");
    chart.ChooseGuide();
    EXPECT_TRUE(m_host.Done());
    EXPECT_EQ(chart.Guide(), nullptr);

    m_host.ExpectDialog("Guide Line").Type(IDC_GUIDE_INDEX, "E^0.5/rho").Type(IDC_GUIDE_VALUE, "3").PressEnter();
    chart.ChooseGuide();
    ASSERT_TRUE(chart.IsGuideShown());
    EXPECT_EQ(chart.CandidateItems().size(), 4);
    // Other axes hide it and say why; the axes back, it is back at its value.
    chart.SetAxes(PROP_MASS_DENSITY, PROP_TENSILE_YIELD);
    EXPECT_FALSE(chart.IsGuideShown());
    EXPECT_TRUE(chart.NoteText().endsWith(
        "Guide line not shown: \"E^0.5/rho\" uses modulus of elasticity (E), which is on neither axis"))
        << chart.NoteText().toStdString();
    chart.SetAxes(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS);
    ASSERT_TRUE(chart.IsGuideShown());
    EXPECT_DOUBLE_EQ(chart.Guide()->Value(), 3.0);
    chart.SetLogarithmic(false);
    EXPECT_FALSE(chart.IsGuideShown());
}

