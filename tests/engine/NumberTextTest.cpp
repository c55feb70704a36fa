#include "units/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

// One rule for every row of a column: six significant digits, an exponent
// only outside 0.001 to 10^7.
TEST(NumberText, ColumnTextsKeepOneRuleForEveryRow)
{
    const std::pair<double, const char*> cases[] = {
        {3153639936.0, "3.15364e+09"},  // stood next to 1.0807e+10 as "3153639936"
        {1.0807e10, "1.0807e+10"},
        {2e11, "2e+11"},
        {29007557.193837926, "2.90076e+07"},
        {9999999.0, "1e+07"},           // rounded to six digits, then placed
        {9999994.0, "9999990"},
        {1234567.0, "1234570"},
        {200000.0, "200000"},
        {34083.87968, "34083.9"},
        {7850.0, "7850"},
        {0.29, "0.29"},
        {0.30000000000000004, "0.3"},
        {0.0283828054, "0.0283828"},
        {0.001, "0.001"},
        {0.00099999, "9.9999e-04"},
        {0.0009999996, "0.001"},
        {0.0001234567, "1.23457e-04"},
        {1.2e-5, "1.2e-05"},
        {6.6666672e-06, "6.66667e-06"},
        {-2.35e8, "-2.35e+08"},
        {-7850.5, "-7850.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [dValue, pszText] : cases)
        EXPECT_EQ(ColumnNumberText(dValue), pszText) << dValue;
}

// The stored digits with the decimal point moved: the value in a unit ten
// to that power times as large, exactly.
TEST(NumberText, PlainDecimalTextMovesThePointExactly)
{
    const std::tuple<double, int, const char*> cases[] = {
        {33300000.0, 6, "33.3"},
        {64600000.0, 6, "64.6"},
        {119e9, 6, "119000"},
        {355.123456789012e6, 6, "355.123456789012"},
        {1.65e-05, 0, "0.0000165"},
        {5.0, 6, "0.000005"},
        {-430.1e6, 6, "-430.1"},
        {0.0, 6, "0"},
    };
    for (const auto& [dValue, nPower, pszText] : cases)
        EXPECT_EQ(PlainDecimalText(dValue, nPower), pszText) << dValue << " " << nPower;
}
