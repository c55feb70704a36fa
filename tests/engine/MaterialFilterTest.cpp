/*
 * Tests finding materials by conditions on their properties, by category and by name, on a library
 * built anew for each test. The fixture creates categories and entries and writes their values to
 * the data file; the find helpers turn condition texts into a filter, run it and reduce the hits
 * to short paths that are compared in order. Setting up relies on a fixed order, since new entries
 * are listed first while their records follow one another in the file. The last tests parse
 * conditions alone, without a database.
 */
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/MaterialFilter.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// A small library with values worked out by hand:
//   Metals:        Steel, Aluminium, Titanium   (and below it)
//   Metals\Light:  Magnesium
//   Polymers:      Nylon (no Poisson's ratio), Blank (nothing set)
//   Aerospace:     Titanium again, sharing the record of Metals' one
struct Stored
{
    double dModulus, dDensity, dPoisson, dExpansion;
};

// In SI units. Nylon's 0.0 for Poisson's ratio is how an unset value is stored. Blank has no row,
// so Place creates it without writing values.
const std::map<std::string, Stored> STORED = {
    {"Steel", {200.0e9, 7850.0, 0.3, 1.2e-5}},
    {"Aluminium", {69.0e9, 2700.0, 0.33, 2.3e-5}},
    {"Titanium", {110.0e9, 4430.0, 0.34, 8.6e-6}},
    {"Magnesium", {45.0e9, 1740.0, 0.29, 2.6e-5}},
    {"Nylon", {2.7e9, 1140.0, 0.0, 8.0e-5}},
};

class MaterialFilterTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_db = NewDatabaseWithFiles();
        CMatCategory* pRoot = m_db->GetRoot();
        // New categories and materials go first: these read Metals, Polymers, Aerospace.
        CMatCategory* pAerospace = m_db->AddCategory(pRoot, "Aerospace");
        CMatCategory* pPolymers = m_db->AddCategory(pRoot, "Polymers");
        CMatCategory* pMetals = m_db->AddCategory(pRoot, "Metals");
        CMatCategory* pLight = m_db->AddCategory(pMetals, "Light");
        // Steel, Aluminium, Titanium.
        for (const char* pszType : {"Titanium", "Aluminium", "Steel"})
            Place(pMetals, pszType);
        Place(pLight, "Magnesium");
        // Blank is created before Nylon, which puts Nylon first in the listing and its record last
        // in the file; the test that cuts the file depends on this.
        Place(pPolymers, "Blank");
        Place(pPolymers, "Nylon");
        Place(pAerospace, "Titanium");  // after Metals' Titanium: it joins that record
    }

    // Adds an entry at the front of the category and, if it opens a new record, writes its values
    // to the data file. A failed ASSERT leaves only this function; SetUp carries on with the next
    // entry.
    void Place(CMatCategory* pCategory, const char* pszType)
    {
        CMaterial* pEntry = m_db->NewMaterial(pCategory, pszType, "");
        ASSERT_NE(pEntry, nullptr);
        const auto stored = STORED.find(pszType);
        // Blank has no values to write. The second Titanium shares a record that already holds
        // them: m_nMembers is then 2, and the first entry has written the block.
        if (stored == STORED.end() || pEntry->GetShared()->m_nMembers > 1)
            return;
        CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
        // The block has to be in memory first: SetValue on an entry without one stores nothing and
        // returns 0.
        ASSERT_TRUE(pEntry->LoadData(file));
        file.Close();
        pEntry->SetValue(ROW_ELASTIC_MODULUS, stored->second.dModulus);
        pEntry->SetValue(ROW_MASS_DENSITY, stored->second.dDensity);
        pEntry->SetValue(ROW_POISSON_RATIO, stored->second.dPoisson);
        pEntry->SetValue(ROW_THERMAL_EXPANSION, stored->second.dExpansion);
        ASSERT_TRUE(m_db->WriteMaterialData(pEntry));
    }

    // The paths and names a find turns up, in its order.
    std::vector<std::string> Find(CMaterialFilter& filter)
    {
        std::vector<CFoundMaterial> found;
        EXPECT_EQ(filter.Run(*m_db, found), 1) << filter.GetFailure();
        std::vector<std::string> names;
        for (const CFoundMaterial& material : found)
            names.push_back(std::string(material.pEntry->GetPath()).substr(20) + material.pEntry->GetType());
        return names;
    }

    // A material has to meet all the conditions. nSystem gives the unit of numbers written without
    // one: mass_density<0.1 in system 4 means 0.1 lbm/in³, about 2766 kg/m³.
    std::vector<std::string> FindWhere(const std::vector<std::string>& conditions, int nSystem = 0)
    {
        CMaterialFilter filter;
        for (const std::string& text : conditions)
        {
            CPropertyCondition condition;
            std::string strError;
            EXPECT_TRUE(CPropertyCondition::Parse(text, nSystem, condition, strError)) << text << ": " << strError;
            filter.AddCondition(condition);
        }
        return Find(filter);
    }

    std::unique_ptr<CMatDatabase> m_db;
};

using Names = std::vector<std::string>;

struct FindCase
{
    std::vector<std::string> conditions;
    int nSystem;
    Names expected;
};

// A category lists its own materials before those of its subcategories, and a shared record is
// found once per entry, so Titanium appears twice. These lists stand above FIND_CASES because it
// copies them while it is initialised.
const Names ALL = {"Metals\\Steel",     "Metals\\Aluminium", "Metals\\Titanium",   "Metals\\Light\\Magnesium",
                   "Polymers\\Nylon",   "Polymers\\Blank",   "Aerospace\\Titanium"};
const Names TITANIUM = {"Metals\\Titanium", "Aerospace\\Titanium"};

// In "between 50 and 150 GPa" the unit after the second number serves both; read as 50 Pa, the
// lower bound would let in Magnesium at 45 GPa and Nylon at 2.7 GPa. An unset value counts only
// where a bound is itself 0 and included: 0 to 0.3 finds Blank, -1 to 1 does not, although 0 lies
// inside.
const FindCase FIND_CASES[] = {
    {{}, 0, ALL},
    // Units and boundaries: 110 GPa is Titanium's modulus.
    {{"elastic_modulus>=100 GPa"}, 0, {"Metals\\Steel", "Metals\\Titanium", "Aerospace\\Titanium"}},
    {{"elastic_modulus>110 GPa"}, 0, {"Metals\\Steel"}},
    {{"elastic_modulus >= 110000 MPa"}, 0, {"Metals\\Steel", "Metals\\Titanium", "Aerospace\\Titanium"}},
    {{"elastic_modulus<110e9"}, 0, {"Metals\\Aluminium", "Metals\\Light\\Magnesium", "Polymers\\Nylon"}},
    {{"elastic_modulus=200 GPa"}, 0, {"Metals\\Steel"}},
    // 200 GPa as the inch system shows it, read back through its factor.
    {{"elastic_modulus=29007557.193837926"}, 4, {"Metals\\Steel"}},
    {{"elastic_modulus between 50 and 150 GPa"}, 0, {"Metals\\Aluminium", "Metals\\Titanium", "Aerospace\\Titanium"}},
    {{"elastic_modulus between 69 GPa and 110000 MPa"}, 0,
     {"Metals\\Aluminium", "Metals\\Titanium", "Aerospace\\Titanium"}},
    // The example: every alloy stiffer than 100 GPa and lighter than 5000 kg/m^3.
    {{"elastic_modulus>=100 GPa", "mass_density<5000 kg/m^3"}, 0, TITANIUM},
    {{"mass_density<5 g/cm^3"}, 0,
     {"Metals\\Aluminium", "Metals\\Titanium", "Metals\\Light\\Magnesium", "Polymers\\Nylon", "Aerospace\\Titanium"}},
    // 0.1 lbm/in^3 is 2765.759 kg/m^3, in a unit or in the inch system.
    {{"mass_density<0.1 lbm/in^3"}, 0, {"Metals\\Aluminium", "Metals\\Light\\Magnesium", "Polymers\\Nylon"}},
    {{"mass_density<0.1"}, 4, {"Metals\\Aluminium", "Metals\\Light\\Magnesium", "Polymers\\Nylon"}},
    {{"thermal_expansion<1.5e-5 1/C"}, 0, {"Metals\\Steel", "Metals\\Titanium", "Aerospace\\Titanium"}},
    // 5e-6 per F is 9e-6 per C: above Titanium's 8.6e-6, below Steel's 1.2e-5.
    {{"thermal_expansion<5e-6 1/F"}, 0, TITANIUM},
    // Unset values: never in a range, unless it asks for 0.
    {{"poisson_ratio<=0.3"}, 0, {"Metals\\Steel", "Metals\\Light\\Magnesium"}},
    {{"poisson_ratio=0"}, 0, {"Polymers\\Nylon", "Polymers\\Blank"}},
    {{"poisson_ratio<=0"}, 0, {"Polymers\\Nylon", "Polymers\\Blank"}},
    {{"poisson_ratio<0"}, 0, {}},
    {{"poisson_ratio between 0 and 0.3"}, 0, {"Metals\\Steel", "Metals\\Light\\Magnesium", "Polymers\\Nylon", "Polymers\\Blank"}},
    {{"poisson_ratio between 0.3 and 0.33"}, 0, {"Metals\\Steel", "Metals\\Aluminium"}},
    {{"poisson_ratio between -1 and 1"}, 0,
     {"Metals\\Steel", "Metals\\Aluminium", "Metals\\Titanium", "Metals\\Light\\Magnesium", "Aerospace\\Titanium"}},
    {{"tensile_yield>0"}, 0, {}},
    {{"tensile_yield>=0"}, 0, ALL},
};
}  // namespace

TEST_F(MaterialFilterTest, ConditionsPickTheMaterialsWorkedOutByHand)
{
    for (const FindCase& c : FIND_CASES)
    {
        std::string strConditions;
        for (const std::string& text : c.conditions)
            strConditions += "[" + text + "] ";
        EXPECT_EQ(FindWhere(c.conditions, c.nSystem), c.expected) << strConditions << "system " << c.nSystem;
    }
}

TEST_F(MaterialFilterTest, LimitsToACategoryWithItsSubcategoriesAndToNames)
{
    CMaterialFilter filter;
    const CMatCategory* pMetals = FindCategoryPath(m_db->GetRoot(), "~\\Material Category\\Metals\\");
    ASSERT_NE(pMetals, nullptr);
    EXPECT_EQ(FindCategoryPath(m_db->GetRoot(), "Material Category/Metals"), pMetals);
    EXPECT_EQ(FindCategoryPath(m_db->GetRoot(), "Metals"), nullptr);  // the root's name comes first
    EXPECT_EQ(FindCategoryPath(m_db->GetRoot(), "Material Category/Metal"), nullptr);

    filter.LimitToCategory(pMetals);
    EXPECT_EQ(Find(filter), (Names{"Metals\\Steel", "Metals\\Aluminium", "Metals\\Titanium", "Metals\\Light\\Magnesium"}));
    // The name limit adds to the category limit still set. It matches a part of the name in either
    // case, so IUM keeps all but Steel, and the Titanium outside Metals stays out.
    filter.LimitToNames("IUM");
    EXPECT_EQ(Find(filter), (Names{"Metals\\Aluminium", "Metals\\Titanium", "Metals\\Light\\Magnesium"}));
    // A null category lifts that limit, and a new name text replaces the old one, so both Titanium
    // entries are found by the "tan" inside the name.
    filter.LimitToCategory(nullptr);
    filter.LimitToNames("tan");
    EXPECT_EQ(Find(filter), TITANIUM);
}

TEST_F(MaterialFilterTest, ValuesComeInStorageUnitsWithEachEntry)
{
    CMaterialFilter filter;
    filter.LimitToNames("Titanium");
    std::vector<CFoundMaterial> found;
    ASSERT_EQ(filter.Run(*m_db, found), 1);
    ASSERT_EQ(found.size(), 2u);
    // The second hit is the entry in Aerospace, for which Place wrote nothing; its values come
    // from the shared record. They are the stored doubles without conversion, so they can be
    // compared exactly.
    EXPECT_EQ(found[1].values[PROP_ELASTIC_MODULUS], 110.0e9);
    EXPECT_EQ(found[1].values[PROP_MASS_DENSITY], 4430.0);
}

TEST_F(MaterialFilterTest, AMissingDataFileIsAFailureNotAnEmptyResult)
{
    std::filesystem::remove(m_db->GetDataFile());
    CMaterialFilter filter;
    std::vector<CFoundMaterial> found;
    EXPECT_EQ(filter.Run(*m_db, found), 0);
    EXPECT_NE(filter.GetFailure().find("the data file cannot be opened"), std::string::npos);
}

TEST_F(MaterialFilterTest, ARecordCutOffByTheEndOfTheFileReadsAsUnset)
{
    EXPECT_EQ(FindWhere({"mass_density=0"}), (Names{"Polymers\\Blank"}));
    // Nylon's record is the last one: the file cut inside its header.
    std::filesystem::resize_file(m_db->GetDataFile(), 5 * 10000 + 100);
    // Five whole records of 10000 bytes remain and 100 bytes of the sixth. Run still succeeds,
    // which Find checks, and Nylon's density now counts as 0 instead of 1140.
    EXPECT_EQ(FindWhere({"mass_density=0"}), (Names{"Polymers\\Nylon", "Polymers\\Blank"}));
}

// A bound is the nearest double to the decimal written, in its unit or in
// the display system's: what a value read from the same text is stored as.
TEST(PropertyConditionTest, BoundsAreTheNearestDoublesToWhatIsWritten)
{
    struct CBoundCase
    {
        const char* pszText;
        int nSystem;
        double dLow;
        double dHigh;
    };
    const CBoundCase cases[] = {
        {"tensile_ultimate >= 64.6 MPa", 0, 64600000.0, 0.0},        // 64599999.99999999 in doubles
        {"tensile_ultimate >= 64.6", 2, 64600000.0, 0.0},
        {"tensile_ultimate >= 64.6 psi", 0, 445401.173, 0.0},        // 445401.17299999995
        {"thermal_expansion between 1.25 and 16.5 \xC2\xB5m/m/K", 0, 1.25e-06, 1.65e-05},
        {"mass_density < 7.85", 4, 217112.082737945, 0.0},           // 217112.08273794502
        {"poisson_ratio = -0", 3, -0.0, 0.0},
    };
    for (const CBoundCase& c : cases)
    {
        CPropertyCondition condition;
        std::string strError;
        ASSERT_TRUE(CPropertyCondition::Parse(c.pszText, c.nSystem, condition, strError)) << c.pszText << ": " << strError;
        // EXPECT_EQ compares the doubles exactly, so a bound one step away from the nearest, such
        // as 64599999.99999999, fails.
        EXPECT_EQ(condition.dLow, c.dLow) << c.pszText;
        EXPECT_EQ(condition.dHigh, c.dHigh) << c.pszText;
    }
}

TEST(PropertyConditionTest, RefusesWhatItCannotRead)
{
    // Each text is paired with a part of its message. "=>100" is read as = followed by >100, which
    // is no number. kg is a known unit of the wrong quantity, GPx no unit at all. 1e-330 psi is
    // about 6.9e-327 Pa, below the smallest double of about 4.9e-324.
    const std::pair<const char*, const char*> refused[] = {
        {"elastc_modulus>1", "\"elastc_modulus\" is not a property; the properties are elastic_modulus, "},
        {">1", "is not a property"},
        {"elastic_modulus 100", "after the property comes <, <=, >, >=, = or between"},
        {"elastic_modulus=>100", "does not start with a number"},
        {"elastic_modulus>abc", "\"abc\" does not start with a number"},
        {"elastic_modulus>", "does not start with a number"},
        {"elastic_modulus>100 kg", "elastic_modulus: \"kg\" is not a unit of Stress"},
        {"elastic_modulus>100 GPx", "\"GPx\" is not understood as a unit"},
        {"poisson_ratio between 0.3", "\"between\" needs two values"},
        {"poisson_ratio between 0.4 and 0.3", "the first value is above the second"},
        {"mass_density<5 g/cm^4", "is not a unit of Density"},
        {"mass_density<inf", "does not start with a number"},
        {"mass_density<1e999", "\"1e999\" is too large for a double in SI units"},
        {"elastic_modulus>1e-330 psi", "\"1e-330 psi\" is too small for a double in SI units"},
    };
    for (const auto& [pszText, pszReason] : refused)
    {
        CPropertyCondition condition;
        std::string strError;
        EXPECT_FALSE(CPropertyCondition::Parse(pszText, 0, condition, strError)) << pszText;
        EXPECT_NE(strError.find(pszReason), std::string::npos) << pszText << ": " << strError;
    }
}
