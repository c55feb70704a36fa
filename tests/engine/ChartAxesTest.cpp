// The property chart's axes, units, colours and what it leaves out, from
// the engine alone, as the chart window, the SVG writer and the tool share them.

#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/Material.h"
#include "selection/AxisScale.h"
#include "selection/AxisUnit.h"
#include "selection/ChartColours.h"
#include "selection/MaterialFilter.h"
#include "selection/PropertyChart.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Keeps the ticks' own order, so comparing the result with a list checks the order of the labels
// as well as their text. A minor tick is dropped whatever label it carries.
std::vector<std::string> MajorLabels(const std::vector<CAxisTick>& ticks)
{
    std::vector<std::string> labels;
    for (const CAxisTick& tick : ticks)
        if (tick.IsMajor())
            labels.push_back(tick.strLabel);
    return labels;
}

std::size_t MinorCount(const std::vector<CAxisTick>& ticks)
{
    std::size_t n = 0;
    for (const CAxisTick& tick : ticks)
        n += tick.IsMajor() ? 0 : 1;
    return n;
}

using Labels = std::vector<std::string>;
}  // namespace

// Each row gives an axis and what Ticks must return for it. The gap between two expected labels is
// never under 46 px, the last argument of the call: on the first row 1 to 2 takes 200 * log10(2),
// about 60 px, so 1, 2 and 5 fit. At 100 px a decade the same gap would be 30 px, so only the
// decades are labelled.
TEST(AxisScaleTest, MajorTicksAt125WhenADecadeIsWideEnoughElseAtDecadesWithMinorTicksBetween)
{
    const struct
    {
        double dMin, dMax;
        bool bLog;
        // Together with the range this decides the step. 0 to 8000 in steps of 1000 has labels 75
        // px apart on 600 px; on 200 px they would be 25 px apart, so 2000 is expected there, at
        // 50 px.
        double dLength;
        Labels majors;
        // Written as sums so that the parts can be seen. From 1e-6 to 1e6 there are 13 decade
        // ticks: with 7 labelled, 6 are minor, and the 12 decades between them add 8 each for 2 to
        // 9, 102 in all. On 120 px only 3 of the 13 are labelled and nothing lies between decades,
        // which leaves 10.
        std::size_t nMinors;
    } cases[] = {
        // 200 px a decade: room for 1, 2 and 5; minor ticks at 3, 4, 6 to 9.
        {1, 1000, true, 600, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}, 3 * 6},
        // 100 px a decade: labels at the decades only, minor ticks at 2 to 9.
        {1e-3, 1e3, true, 600, {"0.001", "0.01", "0.1", "1", "10", "100", "1000"}, 6 * 8},
        // Exponents only where the plain number is longer.
        {1e2, 1e8, true, 300, {"100", "1000", "10000", "1e+05", "1e+06", "1e+07", "1e+08"}, 6 * 8},
        // 25 px a decade: every second decade labelled, the others minor.
        {1e-6, 1e6, true, 300, {"1e-06", "1e-04", "0.01", "1", "100", "10000", "1e+06"}, 6 + 12 * 8},
        // 10 px a decade: no minor ticks between decades.
        {1e-6, 1e6, true, 120, {"1e-06", "0.1", "10000"}, 10},
        // Linear: 1, 2 or 5 times a power of ten, as close as the labels allow.
        {0, 8000, false, 600, {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000"}, 0},
        {0, 8000, false, 200, {"0", "2000", "4000", "6000", "8000"}, 0},
        {0, 0.35, false, 600, {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35"}, 0},
        {-40, 100, false, 600, {"-40", "-20", "0", "20", "40", "60", "80", "100"}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.dMin) + " to " + std::to_string(c.dMax) + " in " + std::to_string(c.dLength));
        const std::vector<CAxisTick> ticks = CAxisScale::Ticks(c.dMin, c.dMax, c.bLog, c.dLength, 46.0);
        EXPECT_EQ(MajorLabels(ticks), c.majors);
        EXPECT_EQ(MinorCount(ticks), c.nMinors);
        for (const CAxisTick& tick : ticks)
        {
            // The slack is relative to the end of the axis and takes up rounding in a computed
            // tick. fabs keeps it pointing outwards for a negative end such as -40. At an end of 0
            // there is no slack, so a tick there may not fall below 0 at all.
            EXPECT_GE(tick.dValue, c.dMin - 1e-12 * std::fabs(c.dMin));
            EXPECT_LE(tick.dValue, c.dMax + 1e-12 * std::fabs(c.dMax));
        }
    }
}

// The plain number wins a tie in length: 10000 is as long as 1e+04 and stays plain, while 100000
// is longer than 1e+05 and gives way. The two computed values are not exactly 0.3 and 0.15 in
// binary, so a label printed with all its digits would fail here.
TEST(AxisScaleTest, LabelsAreShortWithoutExponentNoise)
{
    const std::pair<double, const char*> labels[] = {
        {200, "200"},     {1000, "1000"},   {10000, "10000"}, {1e5, "1e+05"},    {2e5, "2e+05"},
        {0.002, "0.002"}, {2e-4, "2e-04"},  {2.5e-6, "2.5e-06"}, {0.1 + 0.2, "0.3"}, {3 * 0.05, "0.15"},
        {0.0, "0"},       {-20, "-20"},     {7.85, "7.85"},
    };
    for (const auto& [dValue, pszLabel] : labels)
        EXPECT_EQ(CAxisScale::Label(dValue), pszLabel) << dValue;
}

// The three calls share their output variables, so each must set both ends: the last has to bring
// dMin back from 10 to 0. A single value on a decade, 10, must still give an axis with some
// length, hence 10 to 100 and not 10 to 10.
TEST(AxisScaleTest, FitsWholeDecadesOrARoundNumberAboveTheValues)
{
    double dMin = 0.0;
    double dMax = 0.0;
    CAxisScale::Fit({1.14, 7.85}, true, dMin, dMax);
    EXPECT_EQ(std::make_pair(dMin, dMax), std::make_pair(1.0, 10.0));
    CAxisScale::Fit({10.0}, true, dMin, dMax);
    EXPECT_EQ(std::make_pair(dMin, dMax), std::make_pair(10.0, 100.0));
    CAxisScale::Fit({1.14, 7.85}, false, dMin, dMax);
    EXPECT_EQ(std::make_pair(dMin, dMax), std::make_pair(0.0, 8.0));
}

TEST(AxisUnitTest, AnEngineeringUnitChosenForTheRangeAndTheUnitSystem)
{
    // The program's sizes of the U.S. units.
    const double dPsi = 6894.755;
    // In kg/m³, as the densities in the table are. The cubic foot is 1728 cubic inches, so taking
    // one unit for the other is far outside the tolerance below.
    const double dLbmPerCubicInch = 0.4532267 / (0.0254 * 0.0254 * 0.0254);
    const double dLbmPerCubicFoot = 0.4532267 / (0.3048 * 0.3048 * 0.3048);
    const struct
    {
        std::size_t nProperty;
        int nSystem;
        // In the units the values are stored in, such as Pa. Passing a unit's size at the top is
        // not enough to choose it: 20e6 to 2.2e9 is expected in MPa, as 20 to 2200, and 0.5e9 to
        // 416e9 in GPa, as 0.5 to 416.
        double dLow, dHigh;
        bool bLog;
        const char* pszUnit;
        // The size of one axis unit in stored units, by which a value is divided: 210e9 / 1e9 is
        // 210 GPa. For expansion per °F the degree is the smaller one, so 1e-6 / 0.5555556 gives
        // about 1.8e-6 per K.
        double dFactor;
    } cases[] = {
        {PROP_ELASTIC_MODULUS, 0, 0.5e9, 416e9, true, "GPa", 1e9},
        {PROP_ELASTIC_MODULUS, 1, 1e6, 5e8, true, "MPa", 1e6},
        {PROP_TENSILE_YIELD, 2, 20e6, 2.2e9, true, "MPa", 1e6},
        {PROP_TENSILE_YIELD, 0, 0.0, 900e6, false, "MPa", 1e6},
        {PROP_ELASTIC_MODULUS, 0, 0.0, 210e9, false, "GPa", 1e9},
        {PROP_COMPRESSIVE_ULTIMATE, 0, 200, 900, true, "Pa", 1},
        {PROP_MASS_DENSITY, 0, 1140, 7850, true, "Mg/m\u00b3", 1e3},
        {PROP_MASS_DENSITY, 2, 10, 1000, true, "kg/m\u00b3", 1},
        {PROP_THERMAL_EXPANSION, 0, 8e-6, 6e-5, true, "\u00b5m/(m\u00b7K)", 1e-6},
        {PROP_THERMAL_EXPANSION, 0, 0.5, 2.0, true, "1/K", 1},
        {PROP_POISSON_RATIO, 0, 0.2, 0.4, false, "", 1},
        {PROP_ELASTIC_MODULUS, 4, 0.5e9, 416e9, true, "Msi", 1e6 * dPsi},
        {PROP_TENSILE_YIELD, 3, 20e6, 2.2e9, true, "ksi", 1e3 * dPsi},
        {PROP_TENSILE_YIELD, 4, 1e3, 1e5, true, "psi", dPsi},
        {PROP_MASS_DENSITY, 4, 1140, 7850, true, "lbm/in\u00b3", dLbmPerCubicInch},
        {PROP_MASS_DENSITY, 3, 1140, 7850, true, "lbm/ft\u00b3", dLbmPerCubicFoot},
        {PROP_THERMAL_EXPANSION, 4, 8e-6, 6e-5, true, "\u00b5in/(in\u00b7\u00b0F)", 1e-6 / 0.5555556},
    };
    for (const auto& c : cases)
    {
        const CAxisUnit unit = CAxisUnit::ForRange(c.nProperty, c.nSystem, c.dLow, c.dHigh, c.bLog);
        EXPECT_EQ(unit.strText, c.pszUnit) << MATERIAL_PROPERTIES[c.nProperty].pszKey << " in " << c.nSystem;
        // The factors run from about 1e-6 to 7e9, so the ratio is compared; one absolute tolerance
        // could not suit them all.
        EXPECT_NEAR(unit.dFactor / c.dFactor, 1.0, 1e-9) << c.pszUnit;
    }
    // An index takes each property in one unit, whatever the values.
    const std::pair<std::pair<std::size_t, int>, const char*> indexUnits[] = {
        {{PROP_ELASTIC_MODULUS, 0}, "GPa"},        {{PROP_TENSILE_YIELD, 1}, "MPa"},
        {{PROP_MASS_DENSITY, 2}, "Mg/m\u00b3"},    {{PROP_THERMAL_EXPANSION, 0}, "\u00b5m/(m\u00b7K)"},
        {{PROP_ELASTIC_MODULUS, 4}, "Msi"},        {{PROP_COMPRESSIVE_ULTIMATE, 3}, "ksi"},
        {{PROP_MASS_DENSITY, 3}, "lbm/ft\u00b3"},  {{PROP_POISSON_RATIO, 4}, ""},
    };
    for (const auto& [which, pszUnit] : indexUnits)
        EXPECT_EQ(CAxisUnit::ForIndex(which.first, which.second).strText, pszUnit) << pszUnit;
}

namespace
{
// Metals (Steels, Aluminium, Titanium), Polymers, Ceramics; a value of each
// material on some axes only.
class PropertyChartTest : public EngineTest
{
protected:
    // Categories are added last to first, because one added later comes earlier among its
    // siblings: the tests expect tree order to begin with Steels and end with Ceramics.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_db = NewDatabaseWithFiles();
        CMatCategory* pRoot = m_db->GetRoot();
        CMatCategory* pCeramics = m_db->AddCategory(pRoot, "Ceramics");
        CMatCategory* pPolymers = m_db->AddCategory(pRoot, "Polymers");
        CMatCategory* pMetals = m_db->AddCategory(pRoot, "Metals");
        CMatCategory* pTitanium = m_db->AddCategory(pMetals, "Titanium");
        CMatCategory* pAluminium = m_db->AddCategory(pMetals, "Aluminium");
        CMatCategory* pSteels = m_db->AddCategory(pMetals, "Steels");
        // The gaps are what the tests count on. Only S355 and Ti-6Al-4V have a yield strength,
        // only PEEK has a thermal expansion, and that below 0, and Alumina has no density. Filling
        // one in changes the expected points and left-out lists.
        Place(pSteels, "S355", {{ROW_ELASTIC_MODULUS, 210e9}, {ROW_MASS_DENSITY, 7850}, {ROW_TENSILE_YIELD, 355e6}});
        Place(pAluminium, "6061-T6", {{ROW_ELASTIC_MODULUS, 68.9e9}, {ROW_MASS_DENSITY, 2700}});
        Place(pTitanium, "Ti-6Al-4V", {{ROW_ELASTIC_MODULUS, 114e9}, {ROW_MASS_DENSITY, 4430}, {ROW_TENSILE_YIELD, 830e6}});
        Place(pPolymers, "PEEK", {{ROW_ELASTIC_MODULUS, 3.6e9}, {ROW_MASS_DENSITY, 1300}, {ROW_THERMAL_EXPANSION, -1e-6}});
        Place(pCeramics, "Alumina", {{ROW_ELASTIC_MODULUS, 416e9}});
    }

    // Loads the new entry's data, changes just the rows in the map and writes it back, since the
    // chart is built from the data file. A failed ASSERT ends this function only; SetUp goes on to
    // the next material.
    void Place(CMatCategory* pCategory, const char* pszType, const std::map<int, double>& values)
    {
        CMaterial* pEntry = m_db->NewMaterial(pCategory, pszType, "");
        ASSERT_NE(pEntry, nullptr);
        CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pEntry->LoadData(file));
        // Closed before WriteMaterialData, so that the record is not written while this reader
        // still has the file open.
        file.Close();
        for (const auto& [nRow, dValue] : values)
            pEntry->SetValue(nRow, dValue);
        ASSERT_TRUE(m_db->WriteMaterialData(pEntry));
    }

    // Puts every material of the library on the chart in tree order, which is also the order of
    // the left-out list. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value. The chart's points and groups point into m_db, so it must not outlive the
    // database.
    CPropertyChart Chart(std::size_t nX, std::size_t nY, int nSystem = 0, bool bLog = true)
    {
        const std::vector<CMaterial*> all = MaterialsInTreeOrder(m_db->GetRoot());
        CPropertyChart chart(nX, nY, nSystem, bLog);
        EXPECT_EQ(chart.Build({all.begin(), all.end()}, m_db->GetDataFile()), 1) << chart.GetFailure();
        return chart;
    }

    // Keyed by name, so that charts whose groups come in different orders can be compared; this
    // needs category names that are unique in the tree. A category without a group on the chart is
    // missing from the map.
    std::map<std::string, std::size_t> ColourOfCategories(const CPropertyChart& chart)
    {
        std::map<std::string, std::size_t> colours;
        for (const CChartGroup& group : chart.Groups())
            colours[group.pCategory->GetName()] = group.nColour;
        return colours;
    }

    std::unique_ptr<CMatDatabase> m_db;
};
}  // namespace

TEST_F(PropertyChartTest, PointsAreInTheAxesUnitsAndTheLeftOutAreNamedWithTheirReasons)
{
    const CPropertyChart chart = Chart(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS);
    EXPECT_EQ(chart.X().Title(), "mass density (Mg/m\u00b3)");
    EXPECT_EQ(chart.Y().Title(), "modulus of elasticity (GPa)");
    std::map<std::string, std::pair<double, double>> points;
    for (const CChartPoint& point : chart.Points())
        points[point.pEntry->GetType()] = {point.dX, point.dY};
    // Exact comparison holds because 7850 and 1000 are exact and a single division rounds to the
    // double nearest 7.85; multiplying by 0.001 could miss it. A material that is not on the chart
    // would read as (0, 0) here and fail.
    EXPECT_EQ(points["S355"], std::make_pair(7.85, 210.0));
    EXPECT_EQ(points["PEEK"], std::make_pair(1.3, 3.6));
    ASSERT_EQ(chart.LeftOut().size(), 1u);
    EXPECT_STREQ(chart.LeftOut()[0].pEntry->GetType(), "Alumina");
    EXPECT_EQ(chart.LeftOut()[0].reason, CLeftOutMaterial::Reason::NoValue);

    // A value below 0 is left out of logarithmic axes only.
    CPropertyChart expansion = Chart(PROP_THERMAL_EXPANSION, PROP_ELASTIC_MODULUS);
    std::vector<std::pair<std::string, CLeftOutMaterial::Reason>> leftOut;
    for (const CLeftOutMaterial& material : expansion.LeftOut())
        leftOut.emplace_back(material.pEntry->GetType(), material.reason);
    using Reason = CLeftOutMaterial::Reason;
    // In the order given: tree order.
    EXPECT_EQ(leftOut, (std::vector<std::pair<std::string, Reason>>{{"S355", Reason::NoValue},
                                                                     {"6061-T6", Reason::NoValue},
                                                                     {"Ti-6Al-4V", Reason::NoValue},
                                                                     {"PEEK", Reason::NotPositive},
                                                                     {"Alumina", Reason::NoValue}}));
    EXPECT_EQ(expansion.LeftOutText(), "4 materials without a value on an axis left out; 1 material below 0 left "
                                       "out of the logarithmic axes");
    // No second Build: the chart has to bring PEEK back from what it already holds. The other four
    // still lack an expansion, so one point is expected, at -1e-6 / 1e-6 = -1.
    expansion.SetLogarithmic(false);
    ASSERT_EQ(expansion.Points().size(), 1u);
    EXPECT_DOUBLE_EQ(expansion.Points()[0].dX, -1.0);  // µm/(m·K)
    EXPECT_EQ(expansion.X().unit.strText, "\u00b5m/(m\u00b7K)");
}

TEST_F(PropertyChartTest, ACategoryHasItsColourInEveryChartAndNeighboursInTheTreeDiffer)
{
    // Other axes leave other materials out, so the categories come in another order.
    const std::map<std::string, std::size_t> modulus = ColourOfCategories(Chart(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS));
    // Only Steels and Titanium hold materials with a yield strength, hence two groups. The other
    // unit system shows that units have no say in the colours either.
    const std::map<std::string, std::size_t> yield = ColourOfCategories(Chart(PROP_ELASTIC_MODULUS, PROP_TENSILE_YIELD, 4));
    ASSERT_EQ(yield.size(), 2u);
    for (const auto& [strName, nColour] : yield)
        EXPECT_EQ(modulus.at(strName), nColour) << strName;

    // Siblings apart, and apart from their parent.
    CChartColours colours;
    const CMatCategory* pRoot = m_db->GetRoot();
    for (const CMatCategory* pParent : {pRoot, FindCategoryPath(pRoot, "Material Category/Metals")})
    {
        // Starts with the parent's colour, so an insert fails for a child that matches either its
        // parent or an earlier sibling.
        std::set<std::size_t> seen = {colours.OfCategory(*pParent)};
        for (const CMatCategory* p = pParent->GetFirstChild(); p != nullptr; p = p->GetNext())
            EXPECT_TRUE(seen.insert(colours.OfCategory(*p)).second) << p->GetName();
    }
    // The hash is the same on every platform and in every run.
    EXPECT_EQ(CChartColours::PathHash(*FindCategoryPath(pRoot, "Material Category/Metals")), 1426471832u);
}

// With more siblings than colours some must share, so the rule weakens to two parts: no child
// takes its parent's colour, and the others are used evenly.
TEST_F(PropertyChartTest, SiblingsBeyondThePaletteShareColoursButNeverTheirParents)
{
    CMatCategory* pMany = m_db->AddCategory(m_db->GetRoot(), "Many");
    for (int i = 0; i < 30; ++i)
        m_db->AddCategory(pMany, ("Sub " + std::to_string(i)).c_str());
    CChartColours colours;
    const std::size_t nParent = colours.OfCategory(*pMany);
    std::map<std::size_t, int> uses;
    for (const CMatCategory* p = pMany->GetFirstChild(); p != nullptr; p = p->GetNext())
    {
        EXPECT_NE(colours.OfCategory(*p), nParent) << p->GetName();
        ++uses[colours.OfCategory(*p)];
    }
    // Thirty over the eleven colours left: rounds of eleven, eleven and eight.
    EXPECT_EQ(uses.size(), CChartColours::COUNT - 1);
    for (const auto& [nColour, nUses] : uses)
        EXPECT_LE(nUses, 3) << nColour;
}

TEST_F(PropertyChartTest, TheOrderALibraryKeepsItsCategoriesInDoesNotChangeTheirColours)
{
    // The same tree, its categories added the other way round.
    auto other = NewDatabaseWithFiles("other");
    // The fixture adds Metals last and Steels after Titanium; here both come first, so siblings
    // stand in the opposite order in the two trees.
    CMatCategory* pMetals = other->AddCategory(other->GetRoot(), "Metals");
    other->AddCategory(pMetals, "Steels");
    other->AddCategory(pMetals, "Aluminium");
    other->AddCategory(pMetals, "Titanium");
    other->AddCategory(other->GetRoot(), "Polymers");
    other->AddCategory(other->GetRoot(), "Ceramics");
    // One object for each library, so that equal colours come from the categories' paths and not
    // from anything the first lookup left behind.
    CChartColours here;
    CChartColours there;
    for (const char* pszPath : {"Material Category/Metals", "Material Category/Metals/Steels",
                                "Material Category/Metals/Aluminium", "Material Category/Metals/Titanium",
                                "Material Category/Polymers", "Material Category/Ceramics"})
    {
        ASSERT_NE(FindCategoryPath(other->GetRoot(), pszPath), nullptr) << pszPath;
        EXPECT_EQ(here.OfCategory(*FindCategoryPath(m_db->GetRoot(), pszPath)),
                  there.OfCategory(*FindCategoryPath(other->GetRoot(), pszPath)))
            << pszPath;
    }
}
