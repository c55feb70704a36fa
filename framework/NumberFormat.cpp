/*
 * Converts finite floats to text and back through to_chars and from_chars, which ignore the locale
 * and allow an exact round trip.
 */
#include "framework/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fw
{
namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string FormatFloat(float value)
{
    // The shortest form of a float fits well within 64 characters, so the result's error code is
    // not consulted.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<float> ParseFloat(std::string_view text)
{
    text = Trimmed(text);
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+')
    {
        // Once the plus is gone, "+-5" would read as -5, so a second sign is refused here.
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;

    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The end check refuses "12abc", the error code refuses "1e50" as out of range, and isfinite
    // refuses "inf" and "nan", which from_chars accepts.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace fw
