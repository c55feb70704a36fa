/*
 * Pins down how values move between unit systems: a value is multiplied by the source system's
 * factor for the quantity and divided by the target's, while temperature takes the Fahrenheit and
 * Celsius formula instead. The fixture hands out systems by index from one set, and a flag reports
 * whether a conversion took place. Doubles are compared exactly, so reordering the arithmetic can
 * fail a test through the last bit alone.
 */
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <gtest/gtest.h>

namespace
{

constexpr int SI_METER = 0;
constexpr int SI_CENTIMETER = 1;
constexpr int SI_MILLIMETER = 2;
constexpr int US_FEET = 3;
constexpr int US_INCH = 4;
// Neither 0 nor 1, so a call that leaves the flag untouched is caught.
constexpr int NOT_SET = -7;

class UnitConversion : public testing::Test
{
protected:
    const CUnitSystem* System(int nIndex) const { return m_systems.Get(nIndex); }

    // pConverted may be null when the caller does not need the flag.
    double Convert(int nFrom, int nTo, int nSlot, double dValue, int* pConverted) const
    {
        return ConvertQuantityValue(System(nFrom), System(nTo), nSlot, dValue, pConverted);
    }

    CUnitSystemSet m_systems;
};

} // namespace

TEST_F(UnitConversion, SameSystemGivesTheValueBackExactly)
{
    // Exact equality holds for the factor path because 1.0 * f is f and f / f is exactly 1.
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
    {
        for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
        {
            int bConverted = NOT_SET;
            EXPECT_EQ(Convert(nSystem, nSystem, nSlot, 1.0, &bConverted), 1.0)
                << "system " << nSystem << " slot " << nSlot;
            EXPECT_EQ(bConverted, 1);
        }
    }
}

TEST_F(UnitConversion, StressMultipliesBySourceAndDividesByTarget)
{
    int bConverted = NOT_SET;
    EXPECT_EQ(Convert(US_INCH, SI_METER, QUANTITY_STRESS, 1.0, &bConverted), 6894.755);
    EXPECT_EQ(bConverted, 1);
    // 1000000 Pa times 1.0, divided by the millimeter system's 1000000.0, gives 1 MPa.
    EXPECT_EQ(Convert(SI_METER, SI_MILLIMETER, QUANTITY_STRESS, 1000000.0, nullptr), 1.0);
    EXPECT_EQ(Convert(SI_METER, US_INCH, QUANTITY_STRESS, 200000000000.0, nullptr),
              29007557.193837926);
    EXPECT_EQ(Convert(SI_METER, SI_MILLIMETER, QUANTITY_STRESS, 200000000000.0, nullptr),
              200000.0);
}

TEST_F(UnitConversion, TemperatureStepsConvertByFactorWithoutOffset)
{
    // The quantity is per degree, so the 32 degree offset must not enter: 1.0e-5 * 0.5555556 =
    // 5.555556e-6.
    EXPECT_EQ(Convert(SI_METER, US_FEET, QUANTITY_THERMAL_EXPANSION, 1.0e-5, nullptr),
              5.555556e-6);
    EXPECT_EQ(Convert(US_FEET, SI_METER, QUANTITY_THERMAL_EXPANSION, 5.555556e-6, nullptr),
              1.0e-5);
}

TEST_F(UnitConversion, TemperatureShiftsOnlyBetweenFahrenheitAndCelsius)
{
    // 212 F gives (212 - 32) * 5/9 = 100 C, and -40 is the same on both scales. Pairs that share a
    // scale must return the value unchanged, even when the systems differ.
    const struct
    {
        int nFrom;
        int nTo;
        double dValue;
        double dExpected;
    } cases[] = {
        {US_FEET, SI_METER, 212.0, 100.0},
        {US_INCH, SI_MILLIMETER, 212.0, 100.0},
        {SI_METER, US_INCH, 100.0, 212.0},
        {SI_CENTIMETER, US_FEET, 100.0, 212.0},
        {US_FEET, SI_METER, -40.0, -40.0},
        {SI_METER, US_FEET, -40.0, -40.0},
        {SI_METER, SI_MILLIMETER, 37.5, 37.5},
        {US_FEET, US_INCH, 98.6, 98.6},
        {US_INCH, US_INCH, 451.0, 451.0},
    };
    for (const auto& c : cases)
    {
        int bConverted = NOT_SET;
        EXPECT_EQ(Convert(c.nFrom, c.nTo, QUANTITY_TEMPERATURE, c.dValue, &bConverted), c.dExpected)
            << c.nFrom << " -> " << c.nTo << ": " << c.dValue;
        EXPECT_EQ(bConverted, 1);

        // Reset so that the 1 left by the first call cannot pass for the second call's answer.
        bConverted = NOT_SET;
        EXPECT_EQ(ConvertTemperature(System(c.nFrom), System(c.nTo), c.dValue, &bConverted),
                  c.dExpected);
        EXPECT_EQ(bConverted, 1);
    }
}

TEST(TemperatureScale, FahrenheitAndCelsius)
{
    EXPECT_EQ(FahrenheitToCelsius(212.0), 100.0);
    EXPECT_EQ(FahrenheitToCelsius(32.0), 0.0);
    EXPECT_EQ(FahrenheitToCelsius(-40.0), -40.0);
    EXPECT_EQ(CelsiusToFahrenheit(100.0), 212.0);
    EXPECT_EQ(CelsiusToFahrenheit(0.0), 32.0);
    EXPECT_EQ(CelsiusToFahrenheit(-40.0), -40.0);
    // The scale uses the nearest double to 5/9, not the Fahrenheit term factor.
    EXPECT_EQ(FahrenheitToCelsius(41.0), 9.0 * 0.5555555555555556);
}

TEST_F(UnitConversion, MissingSystemConvertsNothing)
{
    // Temperature has its own path, so the missing-system check is tried on it as well as on a
    // plain factor quantity.
    for (const int nSlot : {QUANTITY_STRESS, QUANTITY_TEMPERATURE})
    {
        int bConverted = NOT_SET;
        EXPECT_EQ(ConvertQuantityValue(nullptr, System(SI_METER), nSlot, 5.0, &bConverted), 0.0);
        EXPECT_EQ(bConverted, 0);
        bConverted = NOT_SET;
        // The result is 0.0, not the input 5.0, so only the flag tells a failed conversion from a
        // true zero.
        EXPECT_EQ(ConvertQuantityValue(System(SI_METER), nullptr, nSlot, 5.0, &bConverted), 0.0);
        EXPECT_EQ(bConverted, 0);
    }
}

TEST_F(UnitConversion, QuantityLabel)
{
    EXPECT_STREQ(GetQuantityLabel(m_systems.Get(US_INCH), QUANTITY_DENSITY), "(lbm)/(in)(in)(in)");
    EXPECT_STREQ(GetQuantityLabel(m_systems.Get(SI_METER), QUANTITY_STRESS), "(Pa)");
    EXPECT_EQ(GetQuantityLabel(nullptr, QUANTITY_STRESS), nullptr);
}
