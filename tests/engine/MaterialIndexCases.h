#pragma once

// What the tests of material indices share: an index read from its text
// (a test fails when the text does not read), and the stored values of a
// material from the three properties the indices use.

#include "database/MaterialProperty.h"
#include "selection/MaterialIndex.h"

#include <gtest/gtest.h>

#include <string>

inline CMaterialIndex ParsedIndex(const std::string& strText)
{
    CMaterialIndex index;
    std::string strError;
    EXPECT_TRUE(CMaterialIndex::Parse(strText, index, strError)) << strText << ": " << strError;
    return index;
}

// In SI, every other property 0.
inline CPropertyValues StoredValues(double dModulus, double dYield, double dDensity)
{
    CPropertyValues values{};
    values[PROP_ELASTIC_MODULUS] = dModulus;
    values[PROP_TENSILE_YIELD] = dYield;
    values[PROP_MASS_DENSITY] = dDensity;
    return values;
}
