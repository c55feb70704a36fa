#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw
{

// The framework's text form of a float: the shortest text that reads back
// as the same float ("7850", "0.3", "2e+11"), with a '.' in every locale.
std::string FormatFloat(float value);

// Reads a float written as FormatFloat writes it, or in any other plain
// decimal or exponent form, with blanks around it and an optional sign.
// Nothing when the text is not a finite number within the range of float.
std::optional<float> ParseFloat(std::string_view text);

} // namespace fw
