#pragma once

#include "database/DataFormat.h"
#include "res/ResourceIds.h"
#include "sheet/PropertyValuesPage.h"
#include "units/UnitConversion.h"

// The two pages of the material property sheet. Each value: its edit box,
// its unit label, the row of its property and the quantity it is shown in.

// "Physical Constants": modulus of elasticity, Poisson's ratio, mass density
// and coefficient of thermal expansion.
inline constexpr CPropertyValuesPage::Table PHYSICAL_CONSTANTS_PAGE{
    IDD_PHYSICAL_CONSTANTS,
    {{{IDC_EXPANSION, IDC_EXPANSION_UNIT, ROW_THERMAL_EXPANSION, QUANTITY_THERMAL_EXPANSION},
      {IDC_DENSITY, IDC_DENSITY_UNIT, ROW_MASS_DENSITY, QUANTITY_DENSITY},
      {IDC_MODULUS, IDC_MODULUS_UNIT, ROW_ELASTIC_MODULUS, QUANTITY_STRESS},
      {IDC_POISSON, IDC_POISSON_UNIT, ROW_POISSON_RATIO, CPropertyValuesPage::UNCONVERTED}}},
    // The unit labels of modulus, expansion, density, Poisson's ratio.
    {2, 0, 1, 3}};

// "Stress Limits": tensile and compressive yield and ultimate strengths.
inline constexpr CPropertyValuesPage::Table STRESS_LIMITS_PAGE{
    IDD_STRESS_LIMITS,
    {{{IDC_COMP_ULT, IDC_COMP_ULT_UNIT, ROW_COMPRESSIVE_ULTIMATE, QUANTITY_STRESS},
      {IDC_TENS_ULT, IDC_TENS_ULT_UNIT, ROW_TENSILE_ULTIMATE, QUANTITY_STRESS},
      {IDC_COMP_YIELD, IDC_COMP_YIELD_UNIT, ROW_COMPRESSIVE_YIELD, QUANTITY_STRESS},
      {IDC_TENS_YIELD, IDC_TENS_YIELD_UNIT, ROW_TENSILE_YIELD, QUANTITY_STRESS}}},
    {0, 1, 2, 3}};
