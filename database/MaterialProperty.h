#pragma once

// Threads: any; pure functions and constants.

// The eight properties of a material type as the engine names them: a key
// for scripts, a title for people, the row of the property data block and
// the quantity slot through which the property sheet converts the value.

#include "database/DataFormat.h"
#include "units/UnitConversion.h"

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr int NO_QUANTITY = -1;  // stored and shown unconverted, without a unit

struct CMaterialProperty
{
    const char* pszKey;
    const char* pszTitle;
    int nRow;
    int nSlot;
};

inline constexpr std::size_t PROPERTY_COUNT = 8;

inline constexpr std::array<CMaterialProperty, PROPERTY_COUNT> MATERIAL_PROPERTIES = {{
    {"elastic_modulus", "modulus of elasticity", ROW_ELASTIC_MODULUS, QUANTITY_STRESS},
    {"thermal_expansion", "thermal expansion", ROW_THERMAL_EXPANSION, QUANTITY_THERMAL_EXPANSION},
    {"poisson_ratio", "Poisson's ratio", ROW_POISSON_RATIO, NO_QUANTITY},
    {"tensile_yield", "tensile yield", ROW_TENSILE_YIELD, QUANTITY_STRESS},
    {"compressive_yield", "compressive yield", ROW_COMPRESSIVE_YIELD, QUANTITY_STRESS},
    {"tensile_ultimate", "tensile ultimate", ROW_TENSILE_ULTIMATE, QUANTITY_STRESS},
    {"compressive_ultimate", "compressive ultimate", ROW_COMPRESSIVE_ULTIMATE, QUANTITY_STRESS},
    {"mass_density", "mass density", ROW_MASS_DENSITY, QUANTITY_DENSITY},
}};

// Index of each property in MATERIAL_PROPERTIES and in a CPropertyValues array.
enum PropertyIndex : std::size_t
{
    PROP_ELASTIC_MODULUS,
    PROP_THERMAL_EXPANSION,
    PROP_POISSON_RATIO,
    PROP_TENSILE_YIELD,
    PROP_COMPRESSIVE_YIELD,
    PROP_TENSILE_ULTIMATE,
    PROP_COMPRESSIVE_ULTIMATE,
    PROP_MASS_DENSITY,
};

// The eight values of one record, in the order of MATERIAL_PROPERTIES.
using CPropertyValues = std::array<double, PROPERTY_COUNT>;

// The index of the property stored in this row of the data block, or
// PROPERTY_COUNT.
constexpr std::size_t FindPropertyRow(int nRow)
{
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (nRow == MATERIAL_PROPERTIES[i].nRow)
            return i;
    return PROPERTY_COUNT;
}

// The index of the property with this key, or PROPERTY_COUNT.
constexpr std::size_t FindPropertyKey(std::string_view key)
{
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (key == MATERIAL_PROPERTIES[i].pszKey)
            return i;
    return PROPERTY_COUNT;
}
