/*
 * Unit terms are built up into quantities, and quantities into a unit system, with the fields
 * checked directly after each step. AddTerm links a copy of a term into the numerator or
 * denominator chain, updates the factor and marks the cached label stale; GetLabel rebuilds the
 * text from the chains when it is next asked for. The chains run from the newest term to the
 * oldest, while labels read in the order of adding. Several tests fill the fixed-size text fields
 * past their end to pin down where each one is cut.
 */
#include "units/Quantity.h"
#include "units/Unit.h"
#include "units/UnitSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The arguments are kind, label and factor. METRE and FOOT share kind 15 and differ only in label
// and factor, which lets the tests mix two units of one kind.
const CUnit METRE(15, "(m)", 1.0);
const CUnit SECOND(31, "(sec)", 1.0);
const CUnit KILOGRAM(16, "(kg)", 1.0);
const CUnit CELSIUS(30, "(C)", 1.0);
const CUnit RATIO(19, "~", 1.0);
const CUnit FOOT(15, "(ft)", 0.3048);

struct Composition
{
    std::vector<const CUnit*> numerator;
    std::vector<const CUnit*> denominator;
    const char* pszLabel;
};

// Adds the numerator terms first, then the denominator terms, each in list order. A failed
// ASSERT_EQ leaves only this function, so the calling test goes on with a partly built quantity.
void Compose(CQuantity& quantity, const Composition& composition)
{
    for (const CUnit* pTerm : composition.numerator)
        ASSERT_EQ(quantity.AddTerm(SIDE_NUMERATOR, *pTerm), 1);
    for (const CUnit* pTerm : composition.denominator)
        ASSERT_EQ(quantity.AddTerm(SIDE_DENOMINATOR, *pTerm), 1);
}

} // namespace

TEST(UnitTerm, DefaultTermIsEmptyAndUnlinked)
{
    const CUnit term;
    EXPECT_STREQ(term.m_szLabel, "");
    EXPECT_EQ(term.m_nKind, -1);
    EXPECT_EQ(term.m_dFactor, 1.0);
    EXPECT_EQ(term.m_pPrevious, nullptr);
    EXPECT_EQ(term.m_pNext, nullptr);
}

TEST(UnitTerm, LabelKeepsAtMostThirtyOneCharacters)
{
    // Forty characters are cut to 31, which with the closing null make 32 bytes.
    const std::string longLabel(40, 'x');
    const CUnit term(15, longLabel.c_str(), 2.0);
    EXPECT_EQ(std::string(term.m_szLabel), std::string(31, 'x'));
}

TEST(UnitTerm, CloneCopiesValuesButNotLinks)
{
    CQuantity quantity;
    quantity.AddTerm(SIDE_NUMERATOR, METRE);
    quantity.AddTerm(SIDE_NUMERATOR, FOOT);
    // The head is the term added last, FOOT, and its m_pNext is METRE. The assertion below makes
    // sure that there is a link which the clone could wrongly carry over.
    const CUnit* pLinked = quantity.m_pNumerator;
    ASSERT_NE(pLinked->m_pNext, nullptr);

    const auto pClone = pLinked->Clone();
    EXPECT_STREQ(pClone->m_szLabel, "(ft)");
    EXPECT_EQ(pClone->m_nKind, 15);
    EXPECT_EQ(pClone->m_dFactor, 0.3048);
    EXPECT_EQ(pClone->m_pPrevious, nullptr);
    EXPECT_EQ(pClone->m_pNext, nullptr);
}

TEST(UnitTerm, AppendLabelsListsTheChainInTheOrderAdded)
{
    CQuantity quantity;
    quantity.AddTerm(SIDE_NUMERATOR, METRE);
    quantity.AddTerm(SIDE_NUMERATOR, SECOND);
    quantity.AddTerm(SIDE_NUMERATOR, KILOGRAM);
    const CUnit* pHead = quantity.m_pNumerator;

    // The text starts as "x" to show that labels are appended to what is there, not written over
    // it.
    char szText[64] = "x";
    EXPECT_EQ(pHead->AppendLabels(szText, sizeof szText), 1);
    EXPECT_STREQ(szText, "x(m)(sec)(kg)");

    // From an inner link: that link and the older ones only.
    char szInner[64] = "";
    EXPECT_EQ(pHead->m_pNext->AppendLabels(szInner, sizeof szInner), 1);
    EXPECT_STREQ(szInner, "(m)(sec)");

    // Without a text to append to, the call reports 0 and does nothing else that the caller has to
    // undo.
    EXPECT_EQ(pHead->AppendLabels(nullptr, 64), 0);
}

TEST(UnitTerm, AppendLabelsStopsAtTheEndOfTheText)
{
    CQuantity quantity;
    quantity.AddTerm(SIDE_NUMERATOR, METRE);
    quantity.AddTerm(SIDE_NUMERATOR, SECOND);
    // Six bytes hold five characters and the null, so "(m)(sec)" ends within the second label as
    // "(m)(s". The call still returns 1: a cut is not reported as a failure.
    char szText[6] = "";
    EXPECT_EQ(quantity.m_pNumerator->AppendLabels(szText, sizeof szText), 1);
    EXPECT_STREQ(szText, "(m)(s");
}

TEST(Quantity, DefaultQuantity)
{
    CQuantity quantity;
    EXPECT_EQ(quantity.m_dFactor, 1.0);
    EXPECT_STREQ(quantity.m_szName, "");
    EXPECT_EQ(quantity.m_bLabelValid, 0);
    EXPECT_EQ(quantity.m_nIndex, -1);
    EXPECT_EQ(quantity.m_pNumerator, nullptr);
    EXPECT_EQ(quantity.m_pDenominator, nullptr);
    // An empty numerator is spelled "1", which also gives "1/(C)" when there are only denominator
    // terms.
    EXPECT_STREQ(quantity.GetLabel(), "1");
}

TEST(Quantity, LabelsSpellOutTheComposition)
{
    const Composition cases[] = {
        {{}, {}, "1"},
        {{}, {&CELSIUS}, "1/(C)"},
        {{&RATIO}, {}, "~"},
        {{&METRE}, {&METRE}, "(m)/(m)"},
        {{&METRE}, {&SECOND, &SECOND}, "(m)/(sec)(sec)"},
        {{&KILOGRAM}, {&METRE, &METRE, &METRE}, "(kg)/(m)(m)(m)"},
        {{&METRE, &METRE}, {}, "(m)(m)"},
    };
    for (const Composition& composition : cases)
    {
        CQuantity quantity;
        Compose(quantity, composition);
        EXPECT_STREQ(quantity.GetLabel(), composition.pszLabel);
        EXPECT_EQ(quantity.m_bLabelValid, 1);
    }
}

TEST(Quantity, TermsAreNeitherMergedNorCancelled)
{
    // Foot over foot multiplies by 0.3048 and divides by it again, giving 1, but both terms stay
    // in the label.
    CQuantity strain;
    Compose(strain, {{&FOOT}, {&FOOT}, ""});
    EXPECT_EQ(strain.m_dFactor, 1.0);
    EXPECT_STREQ(strain.GetLabel(), "(ft)/(ft)");

    CQuantity area;
    Compose(area, {{&FOOT, &FOOT}, {}, ""});
    EXPECT_EQ(area.m_dFactor, 0.3048 * 0.3048);
}

TEST(Quantity, BadSideIsRefusedWithoutChange)
{
    CQuantity quantity;
    quantity.AddTerm(SIDE_NUMERATOR, FOOT);
    // Builds the label first so that the valid flag is 1 before the bad calls. A refusal that
    // cleared the flag would otherwise go unnoticed.
    quantity.GetLabel();
    for (const int nSide : {-1, 2})
    {
        EXPECT_EQ(quantity.AddTerm(nSide, SECOND), 0);
        EXPECT_EQ(quantity.m_dFactor, 0.3048);
        EXPECT_EQ(quantity.m_bLabelValid, 1);
        EXPECT_EQ(quantity.m_pNumerator->m_pNext, nullptr);
        EXPECT_EQ(quantity.m_pDenominator, nullptr);
        EXPECT_STREQ(quantity.GetLabel(), "(ft)");
    }
}

TEST(Quantity, LabelIsCachedUntilTheNextTerm)
{
    CQuantity quantity;
    quantity.AddTerm(SIDE_NUMERATOR, METRE);
    const char* pszLabel = quantity.GetLabel();
    EXPECT_STREQ(pszLabel, "(m)");

    // A valid label is served as it stands, without rebuilding.
    quantity.m_szLabel[0] = '#';
    EXPECT_STREQ(quantity.GetLabel(), "#m)");

    // Adding a term only clears the flag; the text is rebuilt by the GetLabel after it, which also
    // wipes out the "#" planted above.
    quantity.AddTerm(SIDE_DENOMINATOR, SECOND);
    EXPECT_EQ(quantity.m_bLabelValid, 0);
    EXPECT_STREQ(quantity.GetLabel(), "(m)/(sec)");
    // The label lives in the quantity's own buffer, so a pointer from an earlier call shows the
    // new text after a rebuild. A caller that needs the old text must copy it.
    EXPECT_EQ(quantity.GetLabel(), pszLabel);
}

TEST(Quantity, VeryLongLabelsAreCutToTheirFields)
{
    CQuantity quantity;
    // Gives 250 characters of "(sec)" above and 150 of "(m)" below, more than the label can hold.
    for (int n = 0; n < 50; ++n)
    {
        quantity.AddTerm(SIDE_NUMERATOR, SECOND);
        quantity.AddTerm(SIDE_DENOMINATOR, METRE);
    }
    const std::string label = quantity.GetLabel();
    ASSERT_EQ(label.size(), QUANTITY_LABEL_SIZE - 1);
    const std::size_t nSideLength = QUANTITY_SIDE_SIZE - 1;
    EXPECT_EQ(label[nSideLength], '/');
    EXPECT_EQ(label.substr(0, 10), "(sec)(sec)");
    // One byte of the field is left after the numerator and the "/".
    EXPECT_EQ(label.substr(nSideLength + 1), "(");
}

TEST(UnitSystem, NameCutRule)
{
    // Names of up to 30 characters are kept whole, but a longer one is cut to 29, not 30. So 30
    // stays 30 while 31 becomes 29.
    const struct
    {
        std::size_t nLength;
        std::size_t nKept;
    } cases[] = {{0, 0}, {17, 17}, {29, 29}, {30, 30}, {31, 29}, {45, 29}};
    for (const auto& c : cases)
    {
        std::string name;
        // Running through the alphabet makes a shifted or dropped character visible, which one
        // repeated letter would hide.
        for (std::size_t n = 0; n < c.nLength; ++n)
            name += static_cast<char>('a' + n % 26);
        const CUnitSystem system(0, name.c_str());
        EXPECT_EQ(std::string(system.m_szName), name.substr(0, c.nKept)) << c.nLength;
    }
}

TEST(UnitSystem, NewSystemHoldsThirtyFourEmptyQuantitiesInSlotOrder)
{
    CUnitSystem system(3, "U.S. Customary in feet");
    EXPECT_STREQ(system.m_szName, "U.S. Customary in feet");
    EXPECT_EQ(system.m_nIndex, 3);
    for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
    {
        CQuantity* pQuantity = system.GetQuantity(nSlot);
        // GetQuantity hands out a pointer into the system's own array, so it must not be used
        // after the system is gone.
        EXPECT_EQ(pQuantity, &system.m_pQuantities[nSlot]);
        EXPECT_EQ(pQuantity->m_nIndex, nSlot);
        EXPECT_EQ(pQuantity->m_dFactor, 1.0);
        EXPECT_STREQ(pQuantity->GetLabel(), "1");
    }
}
