#pragma once

#include <span>
#include <string>

class CUnitSystem;

// One of the eight property values as the list and the printed report show
// it: the data block row it is stored in, the quantity slot it converts
// through (-1: shown as stored, Poisson's ratio) and the sheet's label.
struct PropertyColumn
{
    int nRow;
    int nSlot;
    const char* pszLabel;
};

// The eight, in the order of the property sheet's two pages.
std::span<const PropertyColumn> PropertyColumns();

// The unit label of the column in a unit system ("" for Poisson's ratio).
std::string PropertyUnit(const PropertyColumn& column, CUnitSystem* pDisplay);
// "Modulus of elasticity (Pa)": the sheet's label and the unit beside it.
std::string PropertyHeader(const PropertyColumn& column, CUnitSystem* pDisplay);
// A stored (unit system 0) value as the sheet shows it in pDisplay:
// converted, narrowed to float, in the framework's number format.
std::string PropertyText(const PropertyColumn& column, double dStored, CUnitSystem* pStorage, CUnitSystem* pDisplay);
// The same value as the list and the printed report show it: converted,
// then six significant digits by one rule for every row of a column
// (ColumnNumberText).
std::string PropertyColumnText(const PropertyColumn& column, double dStored, CUnitSystem* pStorage,
                               CUnitSystem* pDisplay);
// The converted value exactly, the shortest text that reads back as the
// same double, when the list's text rounds it (for a cell's tooltip);
// empty when that text is exact.
std::string PropertyExactText(const PropertyColumn& column, double dStored, CUnitSystem* pStorage,
                              CUnitSystem* pDisplay);
