/*
 * Converts a value between two unit systems through the factors that both hold for the same slot,
 * either in doubles or exactly from a decimal number. Temperature leaves the common path before
 * any factor is applied, since it needs an offset as well as a scale. A missing system or quantity
 * table gives 0.0, so only the pConverted flag tells failure from a true zero.
 */
#include "units/UnitConversion.h"

#include "units/DecimalNumber.h"
#include "units/ExactFactor.h"
#include "units/ExactScale.h"
#include "units/UnitCatalogue.h"

namespace
{

// The double nearest to 5/9, deliberately finer than the Fahrenheit term.
constexpr double FIVE_NINTHS = 0.5555555555555556;
constexpr double FAHRENHEIT_OFFSET = 32.0;

bool HasQuantities(const CUnitSystem* pSystem)
{
    return pSystem != nullptr && pSystem->m_pQuantities != nullptr;
}

void Report(int* pConverted, int bConverted)
{
    if (pConverted != nullptr)
        *pConverted = bConverted;
}

} // namespace

double ConvertQuantityValue(const CUnitSystem* pFrom, const CUnitSystem* pTo, int nSlot,
                            double dValue, int* pConverted)
{
    if (nSlot == QUANTITY_TEMPERATURE)
        return ConvertTemperature(pFrom, pTo, dValue, pConverted);
    if (!HasQuantities(pFrom) || !HasQuantities(pTo))
    {
        Report(pConverted, 0);
        return 0.0;
    }
    Report(pConverted, 1);
    return pFrom->GetQuantity(nSlot)->m_dFactor * dValue / pTo->GetQuantity(nSlot)->m_dFactor;
}

double ConvertDecimalValue(const CUnitSystem* pFrom, const CUnitSystem* pTo, int nSlot,
                           const CDecimalNumber& value, int* pConverted)
{
    if (nSlot == QUANTITY_TEMPERATURE)
        return ConvertTemperature(pFrom, pTo, CExactScale().Apply(value), pConverted);
    if (!HasQuantities(pFrom) || !HasQuantities(pTo))
    {
        Report(pConverted, 0);
        return 0.0;
    }
    Report(pConverted, 1);
    return CExactScale(ExactConversionFactor(*pFrom, *pTo, nSlot)).Apply(value);
}

double ConvertTemperature(const CUnitSystem* pFrom, const CUnitSystem* pTo, double dValue,
                          int* pConverted)
{
    if (!HasQuantities(pFrom) || !HasQuantities(pTo))
    {
        Report(pConverted, 0);
        return 0.0;
    }
    Report(pConverted, 1);
    const double dFrom = pFrom->GetQuantity(QUANTITY_TEMPERATURE)->m_dFactor;
    const double dTo = pTo->GetQuantity(QUANTITY_TEMPERATURE)->m_dFactor;
    // The comparison is exact: a source factor that is not bit for bit FAHRENHEIT_STEP_FACTOR
    // takes the second return, where only the target is tested.
    if (dFrom == FAHRENHEIT_STEP_FACTOR)
        return dTo == CELSIUS_STEP_FACTOR ? FahrenheitToCelsius(dValue) : dValue;
    return dTo == FAHRENHEIT_STEP_FACTOR ? CelsiusToFahrenheit(dValue) : dValue;
}

double FahrenheitToCelsius(double dFahrenheit)
{
    // The offset goes first because it is counted in Fahrenheit degrees: 212 gives 180 * 5/9,
    // which is 100.
    return (dFahrenheit - FAHRENHEIT_OFFSET) * FIVE_NINTHS;
}

double CelsiusToFahrenheit(double dCelsius)
{
    // Subtracting the negative product adds it: 100 gives 32 + 180, which is 212.
    return FAHRENHEIT_OFFSET - dCelsius * -1.8;
}

// The system is not const because GetLabel may rebuild the stored text.
const char* GetQuantityLabel(CUnitSystem* pSystem, int nSlot)
{
    if (!HasQuantities(pSystem))
        return nullptr;
    return pSystem->GetQuantity(nSlot)->GetLabel();
}
