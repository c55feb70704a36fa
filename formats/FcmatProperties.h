#pragma once

// Threads: any; pure functions and constants.

// The keys of material cards that hold the library's values, in the
// models the cards group them in, with the units the export writes.

#include "formats/MaterialValues.h"

#include <array>

struct CFcmatProperty
{
    const char* pszKey;
    std::size_t nProperty;  // index in CValues
    const char* pszUnit;    // as written on export; empty for a ratio
    int nUnitPowerOfTen;    // that unit is 10^n storage units
};

struct CFcmatModel
{
    const char* pszName;
    const char* pszUuid;
    std::array<CFcmatProperty, 6> properties;
    std::size_t nProperties;
};

extern const std::array<CFcmatModel, 2> FCMAT_MODELS;

// The property of a card key, or null for a key the library has no place for.
const CFcmatProperty* FindFcmatProperty(const std::string& strKey);
