#pragma once

#include "units/UnitSystem.h"

class CDecimalNumber;

// Threads: any; pure functions and constants.

// Slots that the program converts by name.
inline constexpr int QUANTITY_DENSITY = 5;
inline constexpr int QUANTITY_POISSONS_RATIO = 19;
inline constexpr int QUANTITY_STRESS = 27;
inline constexpr int QUANTITY_THERMAL_EXPANSION = 29;
inline constexpr int QUANTITY_TEMPERATURE = 30;

// The value, given in pFrom's unit of the slot, in pTo's unit of the same
// slot: multiplied by the source factor first, then divided by the target
// factor; Temperature also shifts between Fahrenheit and Celsius. Sets
// *pConverted to 1, or to 0 with result 0.0 when a system is missing. The
// slot must be 0 to 33; pConverted may be null.
double ConvertQuantityValue(const CUnitSystem* pFrom, const CUnitSystem* pTo, int nSlot,
                            double dValue, int* pConverted);

// The same for a value as it was written, worked out exactly and rounded
// once: the nearest double to the decimal times the exact factor that
// takes the source unit to the target unit (ConvertQuantityValue on a
// double read from the text rounds three times). Temperature reads the
// nearest double and shifts it as ConvertQuantityValue does.
double ConvertDecimalValue(const CUnitSystem* pFrom, const CUnitSystem* pTo, int nSlot,
                           const CDecimalNumber& value, int* pConverted);

// Fahrenheit to Celsius or back when the Temperature factors of the two
// systems say so; any other pair passes the value through. *pConverted is 1,
// or 0 with result 0.0 when a system is missing.
double ConvertTemperature(const CUnitSystem* pFrom, const CUnitSystem* pTo, double dValue,
                          int* pConverted);

double FahrenheitToCelsius(double dFahrenheit);
double CelsiusToFahrenheit(double dCelsius);

// The label of the slot's quantity in the system, or null without a system.
const char* GetQuantityLabel(CUnitSystem* pSystem, int nSlot);
