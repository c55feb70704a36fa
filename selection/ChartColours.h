#pragma once

#include <cstddef>

// The colours a property chart gives its groups (categories), the same on
// screen, in a picture and in an SVG file.
class CChartColours
{
public:
    static constexpr std::size_t COUNT = 12;
    // "#rrggbb" for a group's place, repeating after a dozen.
    static const char* OfGroup(std::size_t nGroup);
};
