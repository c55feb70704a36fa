#pragma once

#include <cstddef>
#include <string>

// Threads: any; pure functions and constants.

// The shortest decimal text that reads back as the same double, laid out as
// the JSON writer lays out numbers: "1.0", "200000.0", "27657.590157700004",
// "1.0000000000000001e-07". Infinities and NaN read "inf", "-inf", "nan".
std::string ShortestText(double dValue);

// The same text appended to a string, without a string of its own.
void AppendShortestText(std::string& out, double dValue);

// The same shortest digits always in plain decimal notation, without an
// exponent and without a fraction when there is none: "68900",
// "0.0000236", "0.3". Infinities and NaN read as ShortestText has them.
// With nPowerOfTen the decimal point moves that many places to the left:
// the value in a unit 10^nPowerOfTen times as large, exactly (33300000 with
// 6 is "33.3"), so that reading the text in that unit gives the double
// back.
std::string PlainDecimalText(double dValue, int nPowerOfTen = 0);

// A number for a solver deck: at most 15 significant digits, in whichever of
// plain and scientific notation is shorter ("7850", "2.1e11", "6.6666672e-6"),
// and never longer than nMaxChars (digits are dropped until it fits).
std::string DeckNumberText(double dValue, std::size_t nMaxChars);

// The value rounded to nDigits significant digits, as a chart's tick or a
// ranking shows it: plain ("200", "0.002", "2.41") unless the exponent form
// is shorter ("1e+05", "2.5e-06"); "0" for zero.
std::string SignificantText(double dValue, int nDigits);

// The shortest text that reads back as the same float, as the property
// sheet and the material list show a value: "7850", "0.3", "2.1e+11".
std::string FloatText(float fValue);

// A value in a column of a table, the same rule for every row: 6
// significant digits, in plain decimal notation from 0.001 up to 10^7 and
// with an exponent outside ("7850", "0.283828", "34083.9", "2.90076e+07",
// "1.2e-05"); trailing zeros dropped; 0 for either zero.
std::string ColumnNumberText(double dValue);
