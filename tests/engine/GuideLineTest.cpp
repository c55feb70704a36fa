// A material index drawn on a property chart: the line's slope, its ends on
// the axes, the materials on or above it, and the axes it cannot be drawn on.

#include "EngineTestSupport.h"
#include "MaterialIndexCases.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/Material.h"
#include "selection/GuideLine.h"
#include "selection/MaterialIndex.h"
#include "selection/PropertyChart.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Three metals on a density-modulus chart, to lay guide lines on: the
// sample library's Ti-6Al-4V and 6061-T6, and a steel.
class GuideLineTest : public EngineTest
{
protected:
    // Gives each test a fresh library. Values are stored in Pa and kg/m³, while index values come
    // out in GPa and Mg/m³, so 4430 counts as 4.43.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_db = NewDatabaseWithFiles();
        CMatCategory* pMetals = m_db->AddCategory(m_db->GetRoot(), "Metals");
        Place(pMetals, "Ti-6Al-4V", StoredValues(114e9, 830e6, 4430));
        Place(pMetals, "6061-T6", StoredValues(68.9e9, 276e6, 2700));
        Place(pMetals, "Steel", StoredValues(200e9, 250e6, 7850));
    }

    // Returns void because the ASSERT macros leave a function with a bare return. Such a failure
    // ends Place alone, and SetUp goes on to the next material.
    void Place(CMatCategory* pCategory, const char* pszType, const CPropertyValues& values)
    {
        CMaterial* pEntry = m_db->NewMaterial(pCategory, pszType, "");
        ASSERT_NE(pEntry, nullptr);
        // The record is loaded before its values are set, and the read handle is closed before the
        // same file is written.
        CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pEntry->LoadData(file));
        file.Close();
        // The values are indexed by property while SetValue takes a row, so nRow translates from
        // one to the other.
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            pEntry->SetValue(MATERIAL_PROPERTIES[i].nRow, values[i]);
        ASSERT_TRUE(m_db->WriteMaterialData(pEntry));
    }

    // Takes the materials of Metals, the root's only child. Its list has the newest entry first,
    // so the points come as Steel, 6061-T6, Ti-6Al-4V, the order the tests expect.
    std::unique_ptr<CPropertyChart> Chart(std::size_t nX, std::size_t nY, bool bLog = true)
    {
        std::vector<const CMaterial*> all;
        for (const CMaterial* p = m_db->GetRoot()->GetFirstChild()->GetFirstMaterial(); p; p = p->m_pNext)
            all.push_back(p);
        auto chart = std::make_unique<CPropertyChart>(nX, nY, 0, bLog);
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT.
        EXPECT_EQ(chart->Build(all, m_db->GetDataFile()), 1);
        return chart;
    }

    static std::vector<std::string> Names(const std::vector<const CChartPoint*>& points)
    {
        std::vector<std::string> names;
        for (const CChartPoint* point : points)
            names.emplace_back(point->pEntry->GetType());
        return names;
    }

    // Chart points refer to its materials through pEntry, so it must outlive the charts, which are
    // locals of the tests.
    std::unique_ptr<CMatDatabase> m_db;
};
}  // namespace

// On logarithmic axes a constant y^a * x^b is a straight line of slope -b/a. Here a = 0.5 and b =
// -1, which gives 2.
TEST_F(GuideLineTest, TheLineHasTheSlopeOfThePowersAndGoesThroughTheBestMaterial)
{
    const auto chart = Chart(PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS);
    CGuideLine guide(ParsedIndex("E^0.5/rho"), *chart);
    EXPECT_DOUBLE_EQ(guide.Slope(), 2.0);
    EXPECT_EQ(guide.SlopeText(), "2");
    // sqrt(68.9) / 2.7 = 3.074, against sqrt(114) / 4.43 = 2.41 for Ti-6Al-4V and sqrt(200) / 7.85
    // = 1.80 for Steel. The line starts at the highest value, so only 6061-T6 is on or above it.
    EXPECT_NEAR(guide.Value(), 8.3006024 / 2.7, 1e-6);  // 6061-T6's value, the best
    EXPECT_EQ(Names(guide.Candidates()), std::vector<std::string>{"6061-T6"});
    EXPECT_EQ(guide.Label(), "E^0.5/rho = 3.074 GPa^0.5/(Mg/m\u00b3)");

    // Its ends lie on the axes' edges, and on the line of its value.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(guide.Ends(x1, y1, x2, y2));
    EXPECT_NEAR(std::log10(y2 / y1) / std::log10(x2 / x1), 2.0, 1e-9);
    EXPECT_NEAR(guide.ValueAt(x1, y1), guide.Value(), 1e-9 * guide.Value());
    EXPECT_NEAR(guide.ValueAt(x2, y2), guide.Value(), 1e-9 * guide.Value());
    // The line may cross the bottom or top edge before it reaches the left one, so the first end
    // can lie on any of the three.
    EXPECT_TRUE(x1 == chart->X().dMin || y1 == chart->Y().dMin || y1 == chart->Y().dMax);

    // Moved down through steel (the first point), parallel: every material on or above it.
    const CChartPoint& steel = chart->Points().front();
    ASSERT_STREQ(steel.pEntry->GetType(), "Steel");
    // The line now has Steel's value, 1.80. Steel lies on it and still counts as a candidate.
    guide.MoveThrough(steel.dX, steel.dY);
    EXPECT_EQ(Names(guide.Candidates()), (std::vector<std::string>{"Steel", "6061-T6", "Ti-6Al-4V"}));
    guide.SetValue(2.0);  // Ti-6Al-4V: 2.41, steel: 1.80
    EXPECT_EQ(Names(guide.Candidates()), (std::vector<std::string>{"6061-T6", "Ti-6Al-4V"}));
    // Far above the axes: no line to draw, and no candidate.
    guide.SetValue(1e6);
    EXPECT_FALSE(guide.Ends(x1, y1, x2, y2));
    EXPECT_TRUE(guide.Candidates().empty());
}

// The slope is -b/a for y^a * x^b: sy^(2/3)/rho gives 1 / (2/3) = 1.5. With the axes swapped,
// E^0.5/rho has a = -1 and b = 0.5, hence 0.5. An index of E alone is level with E on the y axis
// and vertical with E on the x axis, where a is 0.
TEST_F(GuideLineTest, SlopesOfOtherIndicesAndAxes)
{
    const struct
    {
        const char* pszIndex;
        std::size_t nX, nY;
        const char* pszSlope;
    } cases[] = {
        {"E/rho", PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, "1"},
        {"E^(1/3)/rho", PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, "3"},
        {"sy^(2/3)/rho", PROP_MASS_DENSITY, PROP_TENSILE_YIELD, "1.5"},
        {"sy^0.5/rho", PROP_MASS_DENSITY, PROP_TENSILE_YIELD, "2"},
        {"E^0.5/rho", PROP_ELASTIC_MODULUS, PROP_MASS_DENSITY, "0.5"},
        {"E*rho", PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, "-1"},
        {"E", PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, "0"},
        {"E", PROP_ELASTIC_MODULUS, PROP_MASS_DENSITY, "vertical"},
    };
    for (const auto& c : cases)
    {
        const auto chart = Chart(c.nX, c.nY);
        std::string strError;
        ASSERT_TRUE(CGuideLine::Fits(ParsedIndex(c.pszIndex), *chart, strError)) << c.pszIndex << ": " << strError;
        CGuideLine guide(ParsedIndex(c.pszIndex), *chart);
        EXPECT_EQ(guide.SlopeText(), c.pszSlope) << c.pszIndex;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(guide.Ends(x1, y1, x2, y2)) << c.pszIndex;
        // A vertical line has x1 equal to x2, so the quotient below would divide by log10(1) = 0.
        if (std::string(c.pszSlope) == "vertical")
            EXPECT_DOUBLE_EQ(x1, x2);
        else
            EXPECT_NEAR(std::log10(y2 / y1) / std::log10(x2 / x1), guide.Slope(), 1e-9) << c.pszIndex;
    }
}

TEST_F(GuideLineTest, AnIndexOnAxesItDoesNotFitIsRefusedWithTheReason)
{
    const struct
    {
        const char* pszIndex;
        std::size_t nX, nY;
        bool bLog;
        const char* pszReason;
    } cases[] = {
        {"sy/rho", PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, true,
         "\"sy/rho\" uses tensile yield (sy), which is on neither axis"},
        {"E/rho", PROP_MASS_DENSITY, PROP_ELASTIC_MODULUS, false, "a guide line needs logarithmic axes"},
        {"E", PROP_ELASTIC_MODULUS, PROP_ELASTIC_MODULUS, true, "two different properties"},
    };
    for (const auto& c : cases)
    {
        std::string strError;
        // The chart is a temporary that lives until the end of this full expression, long enough
        // for Fits to use it.
        EXPECT_FALSE(CGuideLine::Fits(ParsedIndex(c.pszIndex), *Chart(c.nX, c.nY, c.bLog), strError)) << c.pszIndex;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << strError;
    }
    CMaterialIndex index;
    double dValue = 0.0;
    std::string strError;
    EXPECT_TRUE(CGuideLine::ParseSpec("E^0.5/rho = 2.5", index, dValue, strError));
    EXPECT_EQ(dValue, 2.5);
    // dValue still holds 2.5 from the call above, so this also shows that a spec without a value
    // sets it to 0.
    EXPECT_TRUE(CGuideLine::ParseSpec("E^0.5/rho", index, dValue, strError));
    EXPECT_EQ(dValue, 0.0);
    // In turn: nothing after the sign, a negative number, a number followed by a unit, and a value
    // that is not a number. They share one message.
    for (const char* pszSpec : {"E/rho=", "E/rho=-1", "E/rho=2 GPa", "E/rho=nan"})
    {
        EXPECT_FALSE(CGuideLine::ParseSpec(pszSpec, index, dValue, strError)) << pszSpec;
        EXPECT_EQ(strError, "the value after = must be a number above 0, in the index's unit");
    }
}
