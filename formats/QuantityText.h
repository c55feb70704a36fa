#pragma once

// Numbers and "number unit" texts as other programs write them.

#include <string>
#include <string_view>

// A finite number in plain C notation ("0.3", "-1.2e-5", "+7850"), or with
// a decimal comma when bDecimalComma ("0,3"); spaces around are ignored.
// False for anything else.
bool ReadNumberText(std::string_view text, bool bDecimalComma, double& dValue);

// "210 GPa", "7.85 g/cm^3", "12 µm/m/K", "0,3": a number, then a unit of
// the quantity of the slot (none for a ratio, slot 19 or below 0), converted into the storage
// system. A decimal comma is taken when the number holds no point. False
// with the reason for a text that is not one.
bool ReadQuantityText(std::string_view text, int nSlot, double& dStorage, std::string& strReason);
