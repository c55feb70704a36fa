#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class CMatCategory;

// Threads: those of its library (see MatDatabase.h).

// The colours a property chart gives its categories, the same on screen,
// in a picture, in an SVG file and in every chart of a library: a
// category's colour follows from its path (a stable hash picks one of a
// fixed palette), and where that colour is its parent's, one of its
// parent's siblings' or a sibling's before it in the order of names, the
// next free one is taken, so that neighbours in the tree stay apart while
// there are colours enough. The order the library keeps its categories in
// does not matter.
class CChartColours
{
public:
    static constexpr std::size_t COUNT = 12;
    // "#rrggbb" of a palette entry, repeating after a dozen.
    static const char* Hex(std::size_t nColour);

    // The palette entry of a category.
    std::size_t OfCategory(const CMatCategory& category);

    // The hash a path's names ("Material Category", "Metals") give, the
    // same on every platform and in every run.
    static std::uint32_t PathHash(const CMatCategory& category);

private:
    void ColourChildren(const CMatCategory* pParent, const CMatCategory& first);

    std::unordered_map<const CMatCategory*, std::size_t> m_known;
};
