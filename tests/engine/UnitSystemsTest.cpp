/*
 * Guards the catalogue of unit terms and the five unit systems whose quantities carry factors and
 * labels composed from such terms. FindUnitTerm looks terms up by label, CUnitSystemSet gives out
 * finished systems by index, and FillUnitSystem fills a single system. Factors are compared
 * exactly and labels character by character, so a change to one term or to the order of
 * multiplication shows up here.
 */
#include "units/UnitCatalogue.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemFill.h"
#include "units/UnitSystemSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace
{

class UnitSystems : public testing::Test
{
protected:
    // Dereferences the system and the quantity unchecked, so both indices must be in range.
    CQuantity& Quantity(int nSystem, int nSlot) { return *m_systems.Get(nSystem)->GetQuantity(nSlot); }

    CUnitSystemSet m_systems;
};

} // namespace

TEST(UnitCatalogue, TwentyFourDistinctUnlinkedTerms)
{
    std::set<std::string> labels;
    // Iterates by reference because the lookup must return the address of the catalogue's own
    // term, not of a copy. Two terms with one label would fail that check and also shrink the set
    // below 24.
    for (const CUnit& term : GetUnitCatalogue())
    {
        labels.insert(term.m_szLabel);
        EXPECT_EQ(FindUnitTerm(term.m_szLabel), &term);
        EXPECT_EQ(term.m_pPrevious, nullptr);
        EXPECT_EQ(term.m_pNext, nullptr);
    }
    EXPECT_EQ(labels.size(), 24u);
    // The label must match in full; "(lb)" does not find "(lbm)".
    EXPECT_EQ(FindUnitTerm("(lb)"), nullptr);
    EXPECT_EQ(FindUnitTerm(""), nullptr);
}

TEST(UnitCatalogue, TermsWithDeliberateFactors)
{
    // Composed factors depend on these exact digits: 1 / 0.5555556 gives the 1.79999986 of thermal
    // expansion, and 0.4532267 / 0.0254 / 0.0254 / 0.0254 gives the density factor 27657.59. The
    // kinds 30 and 19 match the slots of Temperature and Poisson's Ratio.
    const CUnit* pFahrenheit = FindUnitTerm("(F)");
    ASSERT_NE(pFahrenheit, nullptr);
    EXPECT_EQ(pFahrenheit->m_nKind, 30);
    EXPECT_EQ(pFahrenheit->m_dFactor, 0.5555556);
    EXPECT_EQ(FindUnitTerm("(lbm)")->m_dFactor, 0.4532267);
    EXPECT_EQ(FindUnitTerm("(dyne)")->m_dFactor, 0.00001);
    EXPECT_EQ(FindUnitTerm("~")->m_nKind, 19);
}

TEST_F(UnitSystems, FiveSystemsInIndexOrderWithTheirNames)
{
    const char* names[] = {"SI units in meter", "SI units in centi-meter", "SI units in mili-meter",
                           "U.S. Customary in feet", "U.S. Customary in inch"};
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
    {
        const CUnitSystem* pSystem = m_systems.Get(nSystem);
        ASSERT_NE(pSystem, nullptr);
        EXPECT_EQ(pSystem->m_nIndex, nSystem);
        EXPECT_STREQ(pSystem->m_szName, names[nSystem]);
    }
    // Valid indices run from 0 to UNIT_SYSTEM_COUNT - 1; one step past either end gives null.
    EXPECT_EQ(m_systems.Get(-1), nullptr);
    EXPECT_EQ(m_systems.Get(UNIT_SYSTEM_COUNT), nullptr);
}

TEST_F(UnitSystems, EverySystemNamesItsSlotsAlike)
{
    const struct
    {
        int nSlot;
        const char* pszName;
    } samples[] = {{0, "Acceleration"}, {18, "Moment of Inertia of Area"}, {19, "Poisson's Ratio"},
                   {24, "Specific Weight"}, {25, "Shear Strain"}, {26, "Strain"}, {27, "Stress"},
                   {28, "Strength"}, {29, "Thermal Expansion"}, {30, "Temperature"}, {33, "Volume"}};
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
    {
        for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
        {
            // Comparing with system 0 shows only that the systems agree, so the samples below also
            // pin some names to fixed text.
            EXPECT_EQ(Quantity(nSystem, nSlot).m_nIndex, nSlot);
            EXPECT_STREQ(Quantity(nSystem, nSlot).m_szName, Quantity(0, nSlot).m_szName);
        }
        for (const auto& sample : samples)
            EXPECT_STREQ(Quantity(nSystem, sample.nSlot).m_szName, sample.pszName);
    }
}

TEST_F(UnitSystems, FactorsComeOutBitForBit)
{
    // The trailing digits are the rounding left by term-by-term arithmetic. Slot 17 of system 4 is
    // 4.44822 * 0.0254 = 0.112984788, and slot 18 of system 2 is 0.001 to the fourth power, which
    // ends in ...02e-12 rather than a clean 1e-12.
    const struct
    {
        int nSystem;
        int nSlot;
        double dFactor;
    } cases[] = {
        {4, 5, 27657.590157700004},
        {4, 4, 74768.02551462094},
        {4, 8, 2943623.0517567303},
        {4, 13, 64383711.44458825},
        {4, 17, 0.112984788},
        {4, 23, 4190.194108315711},
        {4, 24, 271447.0389570701},
        {3, 29, 1.7999998560000114},
        {4, 29, 1.7999998560000114},
        {3, 5, 16.00554985978009},
        {3, 4, 6230.668792885078},
        {1, 17, 1.0000000000000001e-07},
        {1, 18, 1.0000000000000002e-08},
        {2, 18, 1.0000000000000002e-12},
        {1, 5, 1000.0},
        {0, 30, 1.0},
        {1, 30, 1.0},
        {2, 30, 1.0},
        {3, 30, 0.5555556},
        {4, 30, 0.5555556},
        {4, 27, 6894.755},
        {2, 27, 1000000.0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Quantity(c.nSystem, c.nSlot).m_dFactor, c.dFactor)
            << "system " << c.nSystem << " slot " << c.nSlot;
    }
    // System 0 is the base the other factors refer to, so converting into it only multiplies by
    // the source factor.
    for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
        EXPECT_EQ(Quantity(0, nSlot).m_dFactor, 1.0) << "system 0 slot " << nSlot;
}

TEST_F(UnitSystems, LabelsOfNotableCompositions)
{
    // Labels are not always built from the system's own length unit: system 1 keeps (J) and (W),
    // and slot 28 of system 2 is a single (MPa). Equal terms are not cancelled either, so strain
    // stays (mm)/(mm).
    const struct
    {
        int nSystem;
        int nSlot;
        const char* pszLabel;
    } cases[] = {
        {4, 5, "(lbm)/(in)(in)(in)"},
        {0, 29, "1/(C)"},
        {3, 29, "1/(F)"},
        {1, 21, "(dyne)/(cm)(cm)"},
        {1, 27, "(dyne)/(cm)(cm)"},
        {1, 9, "(dyne)"},
        {1, 7, "(J)"},
        {1, 20, "(W)"},
        {2, 16, "(kg)"},
        {2, 28, "(MPa)"},
        {3, 14, "(BTU)/(sec)"},
        {3, 4, "(BTU)/(sec)(ft)(F)"},
        {4, 13, "(BTU)/(sec)(in)(in)(in)"},
        {0, 0, "(m)/(sec)(sec)"},
        {2, 26, "(mm)/(mm)"},
        {4, 30, "(F)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(Quantity(c.nSystem, c.nSlot).GetLabel(), c.pszLabel)
            << "system " << c.nSystem << " slot " << c.nSlot;
    }
    std::size_t nLongest = 0;
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
    {
        EXPECT_STREQ(Quantity(nSystem, QUANTITY_POISSONS_RATIO).GetLabel(), "~");
        for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
            nLongest = std::max(nLongest, std::strlen(Quantity(nSystem, nSlot).GetLabel()));
    }
    // The longest is "(BTU)/(sec)(in)(in)(in)": 5 + 1 + 5 + 3 * 4 = 23 characters.
    EXPECT_EQ(nLongest, 23u);
}

TEST(UnitSystemFill, SetsTheIndexAgainAndRefusesUnknownSystems)
{
    // The index 9 belongs to no system, so any write to it by the refused calls would show.
    CUnitSystem system(9, "Scratch");
    EXPECT_EQ(FillUnitSystem(system, 5), 0);
    EXPECT_EQ(FillUnitSystem(system, -1), 0);
    EXPECT_EQ(system.m_nIndex, 9);
    // The refusal comes before anything is filled in: the slot still has its empty name.
    EXPECT_STREQ(system.GetQuantity(27)->m_szName, "");

    EXPECT_EQ(FillUnitSystem(system, 2), 1);
    EXPECT_EQ(system.m_nIndex, 2);
    // Filling sets the index and the quantities but leaves the system's own name to whoever
    // constructs it.
    EXPECT_STREQ(system.m_szName, "Scratch");
    EXPECT_STREQ(system.GetQuantity(27)->GetLabel(), "(MPa)");
}
