#pragma once

#include "framework/ControlTemplate.h"

namespace fw
{

// A rectangle in pixels.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Converts dialog units to pixels for one dialog font. The base units are
// the font's average character width and its character height in pixels;
// one x unit is a quarter of the first, one y unit an eighth of the second.
class DialogUnits
{
public:
    DialogUnits(int baseWidth, int baseHeight);

    int BaseWidth() const { return m_nBaseWidth; }
    int BaseHeight() const { return m_nBaseHeight; }

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    PixelRect ToPixels(const DluRect& rect) const;

private:
    int m_nBaseWidth;
    int m_nBaseHeight;
};

} // namespace fw
