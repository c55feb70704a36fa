#pragma once

#include "units/Unit.h"

#include <span>
#include <string_view>

// Threads: any; pure functions and constants.

// Sizes of the two temperature steps; a unit system is a Fahrenheit or a
// Celsius system when its Temperature factor is exactly one of them.
inline constexpr double FAHRENHEIT_STEP_FACTOR = 0.5555556;
inline constexpr double CELSIUS_STEP_FACTOR = 1.0;

inline constexpr std::size_t UNIT_CATALOGUE_SIZE = 24;

// The constant unit terms from which the unit systems are composed.
std::span<const CUnit, UNIT_CATALOGUE_SIZE> GetUnitCatalogue();

// The catalogue term with this label, or null.
const CUnit* FindUnitTerm(std::string_view label);
