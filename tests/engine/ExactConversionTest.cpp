// Decimal texts read into SI units with one rounding: each expected double
// below is the nearest double to the exact product of the decimal and the
// unit's catalogue size, worked out with rational arithmetic.

#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitConversion.h"
#include "units/UnitExpression.h"
#include "units/UnitSystemSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double DOUBLE_MAX = std::numeric_limits<double>::max();
constexpr double SMALLEST_SUBNORMAL = std::numeric_limits<double>::denorm_min();

// The value of "number unit" in SI units.
double Read(const std::string& strNumber, const std::string& strUnit,
            CExactScale::Range* pRange = nullptr)
{
    CDecimalNumber number;
    EXPECT_TRUE(number.Read(strNumber)) << strNumber;
    CUnitExpression unit;
    EXPECT_EQ(unit.Parse(strUnit), 1) << strUnit;
    const double dValue = CExactScale(unit.m_exactFactor).Apply(number);
    if (pRange)
        *pRange = CExactScale::RangeOf(number, dValue);
    return dValue;
}

struct CReadCase
{
    const char* pszNumber;
    const char* pszUnit;
    double dExpected;
};

// Where a factor is a power of ten the decimal reads as it would with its
// exponent moved; the product with a rounded factor missed by a bit in
// every case marked so.
const CReadCase READ_CASES[] = {
    // FreeCAD cards (the product with the rounded factor in the comment)
    {"33.3", "MPa", 33300000.0},                    // 33299999.999999996
    {"64.6", "MPa", 64600000.0},                    // 64599999.99999999
    {"16.5", "\xC2\xB5m/m/K", 1.65e-05},            // 1.6499999999999998e-05
    {"1.25", "\xC2\xB5m/m/K", 1.25e-06},            // 1.2499999999999999e-06
    {"0.3", "", 0.3},
    // CSV unit columns
    {"90", "\xC2\xB5m/m/K", 9e-05},                 // 8.999999999999999e-05
    {"210", "GPa", 210e9},
    {"7.85", "g/cm^3", 7850.0},
    {"355", "N/mm^2", 355e6},
    {"12", "ppm/K", 1.2e-05},
    {"276", "kPa", 276000.0},
    // Factors that are not powers of ten
    {"64.6", "psi", 445401.173},                    // 445401.17299999995
    {"0.1", "psi", 689.4755},
    {"7.85", "lbm/in^3", 217112.082737945},         // 217112.08273794502
    {"0.098", "lb/in^3", 2710.4438354546},          // 2710.4438354546005
    {"1", "lbm/in^3", 27657.5901577},               // the composed factor 27657.590157700004
    {"6.5e-6", "1/\xC2\xB0" "F", 1.1699999064000075e-05},  // 1.1699999064000073e-05
    {"5.5", "dyn/cm^2", 0.55},
    // Negative values and negative zero keep their sign
    {"-64.6", "MPa", -64600000.0},
    {"-64.6", "psi", -445401.173},
    // The edges of the doubles' range
    {"1.7976931348623157e308", "Pa", DOUBLE_MAX},
    {"1.7976931348623158e308", "Pa", DOUBLE_MAX},   // below the halfway point
    {"1.7976931348623157e302", "MPa", DOUBLE_MAX},
    {"2.6e304", "psi", 1.7926363e+308},
    {"4.9406564584124654e-324", "Pa", SMALLEST_SUBNORMAL},
    {"2.4703282292062328e-324", "Pa", SMALLEST_SUBNORMAL},  // just above half of it
    {"4e-324", "Pa", SMALLEST_SUBNORMAL},
    {"1e-320", "psi", 6.894755e-317},               // 6.894678e-317
    {"4.9406564584124654e-318", "\xC2\xB5m/m/K", SMALLEST_SUBNORMAL},
    {"2.2250738585072014e-302", "\xC2\xB5m/m/K", 2.2250738585072014e-308},
};
}  // namespace

TEST(ExactConversion, EachDecimalReadsAsTheNearestDoubleToItsExactValue)
{
    for (const CReadCase& c : READ_CASES)
        EXPECT_EQ(Read(c.pszNumber, c.pszUnit), c.dExpected) << c.pszNumber << " " << c.pszUnit;
}

TEST(ExactConversion, ZeroKeepsItsSignAndTheEdgesOfTheRangeAreTold)
{
    struct CRangeCase
    {
        const char* pszNumber;
        const char* pszUnit;
        CExactScale::Range range;
        double dExpected;
    };
    const double dInfinity = std::numeric_limits<double>::infinity();
    const CRangeCase cases[] = {
        {"-0", "MPa", CExactScale::Range::Fits, -0.0},
        {"-0.0", "psi", CExactScale::Range::Fits, -0.0},
        {"0e999999999999", "psi", CExactScale::Range::Fits, 0.0},
        {"1.7976931348623159e308", "Pa", CExactScale::Range::TooLarge, dInfinity},
        {"-2.7e304", "psi", CExactScale::Range::TooLarge, -dInfinity},
        {"1e400", "\xC2\xB5m/m/K", CExactScale::Range::TooLarge, dInfinity},
        {"1e99999999999999999999", "lbm/in^3", CExactScale::Range::TooLarge, dInfinity},
        {"2.4703282292062327e-324", "Pa", CExactScale::Range::TooSmall, 0.0},  // just below half
        {"1e-320", "\xC2\xB5m/m/K", CExactScale::Range::TooSmall, 0.0},
        {"-1e-330", "psi", CExactScale::Range::TooSmall, -0.0},
        {"1e-99999999999999999999", "Pa", CExactScale::Range::TooSmall, 0.0},
    };
    for (const CRangeCase& c : cases)
    {
        CExactScale::Range range = CExactScale::Range::Fits;
        const double dValue = Read(c.pszNumber, c.pszUnit, &range);
        EXPECT_EQ(dValue, c.dExpected) << c.pszNumber << " " << c.pszUnit;
        EXPECT_EQ(std::signbit(dValue), std::signbit(c.dExpected)) << c.pszNumber << " " << c.pszUnit;
        EXPECT_EQ(range, c.range) << c.pszNumber << " " << c.pszUnit;
    }
}

TEST(ExactConversion, AHalfwayValueRoundsToEvenAndAnyDigitPastItDecides)
{
    // 2^53 + 1 lies halfway between two doubles, as does 2^53 + 111 (a
    // multiple of 127), which 354614143887445000 in is in metres.
    const std::string strHalf = "9007199254740993";
    EXPECT_EQ(Read(strHalf, "Pa"), 9007199254740992.0);
    EXPECT_EQ(Read(strHalf + ".000000000000000000000000001", "Pa"), 9007199254740994.0);
    EXPECT_EQ(Read(strHalf + "e-6", "MPa"), 9007199254740992.0);
    EXPECT_EQ(Read(strHalf + ".000000000000000000000000001e-6", "MPa"), 9007199254740994.0);
    EXPECT_EQ(Read("354614143887445000", "in"), 9007199254741104.0);
    EXPECT_EQ(Read("354614143887444999.99999", "in"), 9007199254741102.0);
    EXPECT_EQ(Read("354614143887445000.000000000000000000001", "in"), 9007199254741104.0);
    EXPECT_EQ(Read("35461414388744500.00000000000000000001e1", "in"), 9007199254741104.0);
    EXPECT_EQ(Read("-354614143887444999.99999", "in"), -9007199254741102.0);
}

TEST(ExactConversion, BetweenUnitSystemsTheExactRatioRoundsOnce)
{
    const CUnitSystemSet systems;
    const auto convert = [&](int nFrom, int nTo, int nSlot, const char* pszValue) {
        CDecimalNumber number;
        EXPECT_TRUE(number.Read(pszValue)) << pszValue;
        int nConverted = 0;
        const double dValue =
            ConvertDecimalValue(systems.Get(nFrom), systems.Get(nTo), nSlot, number, &nConverted);
        EXPECT_EQ(nConverted, 1);
        return dValue;
    };
    EXPECT_EQ(convert(4, 3, QUANTITY_STRESS, "2.5"), 360.00002297398675);  // 360.0000229739868 in doubles
    EXPECT_EQ(convert(0, 4, QUANTITY_STRESS, "200e9"), 29007557.193837926);
    EXPECT_EQ(convert(2, 0, QUANTITY_STRESS, "64.6"), 64600000.0);
    EXPECT_EQ(convert(3, 0, QUANTITY_TEMPERATURE, "212"), 100.0);
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
        for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
            EXPECT_EQ(convert(nSystem, nSystem, nSlot, "0.1"), 0.1) << nSystem << " " << nSlot;
    // Without a system there is nothing to convert.
    CDecimalNumber one;
    one.Read("1");
    int nConverted = 7;
    EXPECT_EQ(ConvertDecimalValue(nullptr, systems.Get(0), QUANTITY_STRESS, one, &nConverted), 0.0);
    EXPECT_EQ(nConverted, 0);
}

TEST(DecimalNumber, ReadsTheLongestNumberAtTheStartOfTheText)
{
    struct CPrefixCase
    {
        const char* pszText;
        char cMark;
        std::size_t nTaken;
        const char* pszDigits;
        std::int64_t nExponent;
        bool bNegative;
    };
    const CPrefixCase cases[] = {
        {"64.6 MPa", '.', 4, "646", -1, false},
        {"+0.0300e+2x", '.', 10, "3", 0, false},
        {"-1200", '.', 5, "12", 2, true},
        {"5.", '.', 2, "5", 0, false},
        {".5e-3", '.', 5, "5", -4, false},
        {"1e", '.', 1, "1", 0, false},
        {"1e+", '.', 1, "1", 0, false},
        {"0,3", ',', 3, "3", -1, false},
        {"0,3", '.', 1, "", 0, false},
        {"-0.000", '.', 6, "", 0, true},
    };
    for (const CPrefixCase& c : cases)
    {
        CDecimalNumber number;
        EXPECT_EQ(number.ReadPrefix(c.pszText, c.cMark), c.nTaken) << c.pszText;
        EXPECT_EQ(number.m_strDigits, c.pszDigits) << c.pszText;
        EXPECT_EQ(number.m_nExponent, c.nExponent) << c.pszText;
        EXPECT_EQ(number.m_bNegative, c.bNegative) << c.pszText;
    }
    for (const char* pszText : {"", ".", "-", "+-1", "e5", " 1", "inf", "nan", "0x1p3", "1 "})
    {
        CDecimalNumber number;
        EXPECT_FALSE(number.Read(pszText)) << pszText;
    }
}
