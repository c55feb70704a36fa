/*
 * Fills a unit system from a constant table that spells out each quantity of each system as a text
 * of unit terms. FillUnitSystem walks the slots, ComposeQuantity splits a text at its slash, and
 * AddTerms looks each term up in the catalogue and adds it to the quantity, which updates its
 * factor and label state. The system should be freshly constructed: AddTerm builds on the terms
 * already present, so a second fill would multiply every composition in again.
 */
#include "units/UnitSystemFill.h"

#include "units/UnitCatalogue.h"

#include <array>
#include <string_view>

namespace
{

// One quantity in all the unit systems. A row's position in QUANTITY_ROWS is its slot number,
// which other code relies on: Density must stay row 5 and Stress row 27, as the QUANTITY_
// constants say.
struct QuantityRow
{
    const char* pszName;
    // One composition per system, written as its label: the terms before "/"
    // multiply, the terms after it divide, "1" stands for no numerator term.
    std::array<std::string_view, UNIT_SYSTEM_COUNT> compositions;
};

// clang-format off
constexpr std::array<QuantityRow, QUANTITY_COUNT> QUANTITY_ROWS = {{
    //                             0: SI meter       1: SI centimetre       2: SI millimetre     3: U.S. feet               4: U.S. inch
    {"Acceleration",              {"(m)/(sec)(sec)", "(cm)/(sec)(sec)",     "(mm)/(sec)(sec)",   "(ft)/(sec)(sec)",         "(in)/(sec)(sec)"}},
    {"Angle",                     {"(rad)",          "(rad)",               "(rad)",             "(rad)",                   "(rad)"}},
    {"Angular Velocity",          {"(rad)/(sec)",    "(rad)/(sec)",         "(rad)/(sec)",       "(rad)/(sec)",             "(rad)/(sec)"}},
    {"Area",                      {"(m)(m)",         "(cm)(cm)",            "(mm)(mm)",          "(ft)(ft)",                "(in)(in)"}},
    {"Conductivity",              {"(W)/(m)(C)",     "(W)/(cm)(C)",         "(W)/(mm)(C)",       "(BTU)/(sec)(ft)(F)",      "(BTU)/(sec)(in)(F)"}},
    {"Density",                   {"(kg)/(m)(m)(m)", "(g)/(cm)(cm)(cm)",    "(kg)/(mm)(mm)(mm)", "(lbm)/(ft)(ft)(ft)",      "(lbm)/(in)(in)(in)"}},
    {"Displacement",              {"(m)",            "(cm)",                "(mm)",              "(ft)",                    "(in)"}},
    {"Energy",                    {"(J)",            "(J)",                 "(J)",               "(BTU)",                   "(BTU)"}},
    {"Film Coefficient",          {"(W)/(m)(m)(C)",  "(W)/(cm)(cm)(C)",     "(W)/(mm)(mm)(C)",   "(BTU)/(sec)(ft)(ft)(F)",  "(BTU)/(sec)(in)(in)(F)"}},
    {"Force",                     {"(N)",            "(dyne)",              "(N)",               "(lbf)",                   "(lbf)"}},
    {"Force Intensity",           {"(N)/(m)",        "(dyne)/(cm)",         "(N)/(mm)",          "(lbf)/(ft)",              "(lbf)/(in)"}},
    {"Frequency",                 {"(Hz)",           "(Hz)",                "(Hz)",              "(Hz)",                    "(Hz)"}},
    {"Heat Flux",                 {"(W)/(m)(m)",     "(W)/(cm)(cm)",        "(W)/(mm)(mm)",      "(BTU)/(sec)(ft)(ft)",     "(BTU)/(sec)(in)(in)"}},
    {"Heat Generation",           {"(W)/(m)(m)(m)",  "(W)/(cm)(cm)(cm)",    "(W)/(mm)(mm)(mm)",  "(BTU)/(sec)(ft)(ft)(ft)", "(BTU)/(sec)(in)(in)(in)"}},
    {"Heat Rate",                 {"(W)",            "(W)",                 "(W)",               "(BTU)/(sec)",             "(BTU)/(sec)"}},
    {"Length",                    {"(m)",            "(cm)",                "(mm)",              "(ft)",                    "(in)"}},
    {"Mass",                      {"(kg)",           "(g)",                 "(kg)",              "(lbm)",                   "(lbm)"}},
    {"Moment",                    {"(N)(m)",         "(dyne)(cm)",          "(N)(mm)",           "(lbf)(ft)",               "(lbf)(in)"}},
    {"Moment of Inertia of Area", {"(m)(m)(m)(m)",   "(cm)(cm)(cm)(cm)",    "(mm)(mm)(mm)(mm)",  "(ft)(ft)(ft)(ft)",        "(in)(in)(in)(in)"}},
    {"Poisson's Ratio",           {"~",              "~",                   "~",                 "~",                       "~"}},
    {"Power",                     {"(W)",            "(W)",                 "(W)",               "(BTU)/(sec)",             "(BTU)/(sec)"}},
    {"Pressure",                  {"(Pa)",           "(dyne)/(cm)(cm)",     "(MPa)",             "(psf)",                   "(psi)"}},
    {"Section Modulus",           {"(m)(m)(m)",      "(cm)(cm)(cm)",        "(mm)(mm)(mm)",      "(ft)(ft)(ft)",            "(in)(in)(in)"}},
    {"Specific Heat",             {"(J)/(kg)(C)",    "(J)/(g)(C)",          "(J)/(kg)(C)",       "(BTU)/(lbm)(F)",          "(BTU)/(lbm)(F)"}},
    {"Specific Weight",           {"(N)/(m)(m)(m)",  "(dyne)/(cm)(cm)(cm)", "(N)/(mm)(mm)(mm)",  "(lbf)/(ft)(ft)(ft)",      "(lbf)/(in)(in)(in)"}},
    {"Shear Strain",              {"(rad)",          "(rad)",               "(rad)",             "(rad)",                   "(rad)"}},
    {"Strain",                    {"(m)/(m)",        "(cm)/(cm)",           "(mm)/(mm)",         "(ft)/(ft)",               "(in)/(in)"}},
    {"Stress",                    {"(Pa)",           "(dyne)/(cm)(cm)",     "(MPa)",             "(psf)",                   "(psi)"}},
    {"Strength",                  {"(Pa)",           "(dyne)/(cm)(cm)",     "(MPa)",             "(psf)",                   "(psi)"}},
    {"Thermal Expansion",         {"1/(C)",          "1/(C)",               "1/(C)",             "1/(F)",                   "1/(F)"}},
    {"Temperature",               {"(C)",            "(C)",                 "(C)",               "(F)",                     "(F)"}},
    {"Time",                      {"(sec)",          "(sec)",               "(sec)",             "(sec)",                   "(sec)"}},
    {"Velocity",                  {"(m)/(sec)",      "(cm)/(sec)",          "(mm)/(sec)",        "(ft)/(sec)",              "(in)/(sec)"}},
    {"Volume",                    {"(m)(m)(m)",      "(cm)(cm)(cm)",        "(mm)(mm)(mm)",      "(ft)(ft)(ft)",            "(in)(in)(in)"}},
}};
// clang-format on

constexpr char NO_NUMERATOR[] = "1";

// Length of the term at the start of the text: "(...)" or "~"; 0 when none.
std::size_t LeadingTermLength(std::string_view text)
{
    // "~" is the one catalogue label without parentheses, so it needs its own case.
    if (text.starts_with('~'))
        return 1;
    if (!text.starts_with('('))
        return 0;
    const std::size_t nClose = text.find(')');
    // The term ends at the first ")", so "(cm)(sec)" gives 4. An unclosed parenthesis counts as no
    // term.
    return nClose == std::string_view::npos ? 0 : nClose + 1;
}

// Adds the terms from left to right. Since AppendLabels writes the oldest link first, the label
// comes out in the same order as the composition. Empty text adds nothing and succeeds.
int AddTerms(CQuantity& quantity, int nSide, std::string_view terms)
{
    while (!terms.empty())
    {
        const std::size_t nLength = LeadingTermLength(terms);
        // The catalogue labels include their parentheses, so the piece is looked up just as it was
        // cut off.
        const CUnit* pTerm = nLength > 0 ? FindUnitTerm(terms.substr(0, nLength)) : nullptr;
        // Text that is no term, or a label the catalogue lacks, stops the work; terms added before
        // it stay in the quantity.
        if (pTerm == nullptr || !quantity.AddTerm(nSide, *pTerm))
            return 0;
        // nLength is at least 1 here, so the text shrinks on each pass and the loop ends.
        terms.remove_prefix(nLength);
    }
    return 1;
}

int ComposeQuantity(CQuantity& quantity, std::string_view composition)
{
    const std::size_t nSlash = composition.find('/');
    // Without a slash nSlash is npos, and substr then takes the whole text as the numerator.
    std::string_view numerator = composition.substr(0, nSlash);
    const std::string_view denominator =
        nSlash == std::string_view::npos ? std::string_view() : composition.substr(nSlash + 1);
    // "1" is no catalogue term and would make AddTerms fail. Emptied, it leaves the numerator
    // chain null, and GetLabel writes the "1" back.
    if (numerator == NO_NUMERATOR)
        numerator = {};
    // The numerator goes first, so the factor is multiplied up before it is divided; if it fails,
    // the denominator is not tried.
    return AddTerms(quantity, SIDE_NUMERATOR, numerator)
        && AddTerms(quantity, SIDE_DENOMINATOR, denominator);
}

} // namespace

int FillUnitSystem(CUnitSystem& system, int nSystem)
{
    // Nothing is changed when the index is outside 0 to 4 or the system has no table.
    if (nSystem < 0 || nSystem >= UNIT_SYSTEM_COUNT || system.m_pQuantities == nullptr)
        return 0;
    // Set before the quantities are composed, so a later failure leaves the new index along with
    // the slots filled so far.
    system.m_nIndex = nSystem;
    for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
    {
        // The slot indexes both the table and the system, and nSystem picks the column: slot 5
        // with system 1 is Density as "(g)/(cm)(cm)(cm)".
        const QuantityRow& row = QUANTITY_ROWS[nSlot];
        CQuantity& quantity = *system.GetQuantity(nSlot);
        // The name field holds 29 characters and the terminator; "Moment of Inertia of Area", with
        // 25, fits whole.
        CopyText(quantity.m_szName, row.pszName);
        if (!ComposeQuantity(quantity, row.compositions[nSystem]))
            return 0;
    }
    return 1;
}
