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
    // Convert the edges, not the size, so that adjacent controls stay adjacent.
    const int left = ToPixelsX(rect.x);
    const int top = ToPixelsY(rect.y);
    const int right = ToPixelsX(rect.x + rect.cx);
    const int bottom = ToPixelsY(rect.y + rect.cy);
    return {left, top, right - left, bottom - top};
}

} // namespace fw
