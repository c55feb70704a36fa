#pragma once

// Threads: any; pure functions and constants.

// Numbers and "number unit" texts as other programs write them.

#include <string>
#include <string_view>

class CDecimalNumber;

// A number in plain C notation ("0.3", "-1.2e-5", "+7850"), or with a
// decimal comma when bDecimalComma ("0,3"), read exactly as written;
// spaces around are ignored. False for anything else.
bool ReadNumberText(std::string_view text, bool bDecimalComma, CDecimalNumber& number);

// "210 GPa", "7.85 g/cm^3", "12 µm/m/K", "0,3": a number, then a unit of
// the quantity of the slot (none for a ratio, slot 19 or below 0), converted
// into the storage system: the nearest double to the exact value. A decimal
// comma is taken when the number holds no point. False with the reason for
// a text that is not one, or whose value no double holds.
bool ReadQuantityText(std::string_view text, int nSlot, double& dStorage, std::string& strReason);

// The reason for a value that came out infinite or 0 from a number that is
// not 0 (CExactScale::RangeOf), or empty when it fits.
std::string ValueRangeReason(const CDecimalNumber& number, double dValue);
