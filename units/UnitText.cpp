/*
 * Turns a user's unit text into a CUnitExpression and checks that it fits the wanted slot, giving
 * a separate message for each way it can fail.
 */
#include "units/UnitText.h"

#include "units/UnitSystem.h"
#include "units/UnitSystemFill.h"

namespace
{
constexpr int POISSONS_RATIO_SLOT = 19;

// Fills a temporary system just to look up the name, and returns a copy because that system ends
// here.
std::string QuantityNameOf(int nSlot)
{
    CUnitSystem storage(0, "");
    FillUnitSystem(storage, 0);
    return storage.GetQuantity(nSlot)->m_szName;
}
}  // namespace

bool ParseUnitText(std::string_view text, int nSlot, CUnitExpression& unit, std::string& strError)
{
    // A quantity without a slot of its own is a ratio, as Poisson's is.
    const int nMeasured = nSlot >= 0 && nSlot < QUANTITY_COUNT ? nSlot : POISSONS_RATIO_SLOT;
    CUnitExpression read;
    if (!read.Parse(text))
    {
        strError = "\"" + std::string(text) + "\" is not understood as a unit";
        return false;
    }
    if (!read.Measures(nMeasured))
    {
        strError = "\"" + std::string(text) + "\" is not a unit of " + QuantityNameOf(nMeasured);
        return false;
    }
    // The caller's unit changes only on success.
    unit = read;
    return true;
}
