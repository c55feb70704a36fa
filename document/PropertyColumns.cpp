/*
 * Defines the property columns of the material list and the report, and turns stored values into
 * their texts. Shown does the unit conversion for all three text functions, which differ only in
 * how they round the result.
 */
#include "document/PropertyColumns.h"

#include "database/DataFormat.h"
#include "framework/NumberFormat.h"
#include "res/PropertyLabels.h"
#include "units/NumberText.h"
#include "units/UnitConversion.h"

#include <charconv>

namespace
{

// The order matters: the report pairs column c with value c of a record. A slot of -1 marks a
// quantity without a unit, which is neither converted nor labelled.
constexpr PropertyColumn kColumns[] = {
    {ROW_ELASTIC_MODULUS, QUANTITY_STRESS, label::MODULUS},
    {ROW_POISSON_RATIO, -1, label::POISSON},
    {ROW_MASS_DENSITY, QUANTITY_DENSITY, label::DENSITY},
    {ROW_THERMAL_EXPANSION, QUANTITY_THERMAL_EXPANSION, label::EXPANSION},
    {ROW_TENSILE_YIELD, QUANTITY_STRESS, label::TENSILE_YIELD},
    {ROW_COMPRESSIVE_YIELD, QUANTITY_STRESS, label::COMPRESSIVE_YIELD},
    {ROW_TENSILE_ULTIMATE, QUANTITY_STRESS, label::TENSILE_ULTIMATE},
    {ROW_COMPRESSIVE_ULTIMATE, QUANTITY_STRESS, label::COMPRESSIVE_ULTIMATE},
};

} // namespace

std::span<const PropertyColumn> PropertyColumns()
{
    // The span refers to a constant array that lives for the whole run, so callers may keep it.
    return kColumns;
}

std::string PropertyUnit(const PropertyColumn& column, CUnitSystem* pDisplay)
{
    if (column.nSlot < 0)
        return {};
    // A missing label becomes an empty text, since a std::string must not be built from a null
    // pointer.
    const char* unit = GetQuantityLabel(pDisplay, column.nSlot);
    return unit != nullptr ? unit : "";
}

std::string PropertyHeader(const PropertyColumn& column, CUnitSystem* pDisplay)
{
    const std::string unit = PropertyUnit(column, pDisplay);
    return unit.empty() ? std::string(column.pszLabel) : std::string(column.pszLabel) + " " + unit;
}

namespace
{

double Shown(const PropertyColumn& column, double dStored, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    return column.nSlot < 0 ? dStored : ConvertQuantityValue(pStorage, pDisplay, column.nSlot, dStored, nullptr);
}

} // namespace

std::string PropertyText(const PropertyColumn& column, double dStored, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    return fw::FormatFloat(static_cast<float>(Shown(column, dStored, pStorage, pDisplay)));
}

std::string PropertyColumnText(const PropertyColumn& column, double dStored, CUnitSystem* pStorage,
                               CUnitSystem* pDisplay)
{
    return ColumnNumberText(Shown(column, dStored, pStorage, pDisplay));
}

std::string PropertyExactText(const PropertyColumn& column, double dStored, CUnitSystem* pStorage,
                              CUnitSystem* pDisplay)
{
    const double shown = Shown(column, dStored, pStorage, pDisplay);
    const std::string rounded = ColumnNumberText(shown);
    double read = 0.0;
    // Reads the column's text back to see whether rounding lost anything. If 0.33333 is listed as
    // 0.3333, the number read differs and the full text is returned; if 0.25 is listed as 0.25,
    // the result is empty because the column already says it all. Text left over after the number
    // also counts as not exact.
    const auto result = std::from_chars(rounded.data(), rounded.data() + rounded.size(), read);
    const bool exact = result.ec == std::errc() && result.ptr == rounded.data() + rounded.size() && read == shown;
    return exact ? std::string() : ShortestText(shown);
}
