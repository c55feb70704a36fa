/*
 * Checks fw::FormatFloat and fw::ParseFloat by exact comparison: the first turns a float into
 * text, the second turns text into an optional float, and one test chains both so that a value
 * must come back unchanged.
 */
#include "framework/NumberFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(NumberFormat, WritesTheShortestTextThatReadsBackAsTheSameFloat)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"}, {7850.0f, "7850"}, {0.3f, "0.3"}, {-12.5f, "-12.5"}, {2e11f, "2e+11"}, {1.2e-5f, "1.2e-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::FormatFloat(c.value), c.text);
}

TEST(NumberFormat, EveryFloatSurvivesTheRoundTrip)
{
    // The ends of the float range are included, and 16777217, which is 2^24 + 1: a float cannot
    // hold it, so the value compared is already 16777216.
    for (float value : {FLT_MAX, -FLT_MAX, FLT_MIN, 1.0f / 3.0f, 200e9f, 0.29f, 11.7e-6f, 16777217.0f})
    {
        const auto back = fw::ParseFloat(fw::FormatFloat(value));
        ASSERT_TRUE(back.has_value()) << value;
        EXPECT_EQ(*back, value);
    }
}

TEST(NumberFormat, ReadsPlainNumbersWithBlanksAndSigns)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"42", 42.0f}, {"  42  ", 42.0f}, {"+1.5", 1.5f}, {"-0.25", -0.25f}, {"1e3", 1000.0f}, {".5", 0.5f}, {"5.", 5.0f},
    };
    for (const auto& c : cases)
    {
        const auto value = fw::ParseFloat(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(NumberFormat, RefusesWhatIsNoFiniteFloat)
{
    // "1e39" is well formed but lies above FLT_MAX, about 3.4e38, so it is refused for its size.
    for (const char* text : {"", "   ", "abc", "12 kg", "1,5", "+-1", "--1", "inf", "nan", "1e39", "0x10", "1e"})
        EXPECT_FALSE(fw::ParseFloat(text).has_value()) << '"' << text << '"';
}
