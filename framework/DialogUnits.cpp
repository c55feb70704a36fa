#include "framework/DialogUnits.h"

namespace fw
{
namespace
{

// units * base / divisor, rounded to the nearest pixel (halves away from zero).
int Scale(int units, int base, int divisor)
{
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

} // namespace

DialogUnits::DialogUnits(int baseWidth, int baseHeight)
    : m_nBaseWidth(baseWidth), m_nBaseHeight(baseHeight)
{
}

int DialogUnits::ToPixelsX(int units) const
{
    return Scale(units, m_nBaseWidth, 4);
}

int DialogUnits::ToPixelsY(int units) const
{
    return Scale(units, m_nBaseHeight, 8);
}

PixelRect DialogUnits::ToPixels(const DluRect& rect) const
{
    // Position and size each, so that controls of equal size in the template
    // are equal on the screen wherever they stand.
    return {ToPixelsX(rect.x), ToPixelsY(rect.y), ToPixelsX(rect.cx), ToPixelsY(rect.cy)};
}

} // namespace fw
