#include "selection/ChartColours.h"

#include <iterator>

namespace
{
// Distinct on screen and in print, in the order categories take them.
const char* const GROUP_COLOURS[] = {"#1f5fbf", "#d9480f", "#2b8a3e", "#c2255c", "#7048e8", "#e67700",
                                     "#0b7285", "#5c940d", "#862e9c", "#a61e4d", "#364fc7", "#495057"};
static_assert(std::size(GROUP_COLOURS) == CChartColours::COUNT);
} // namespace

const char* CChartColours::OfGroup(std::size_t nGroup)
{
    return GROUP_COLOURS[nGroup % std::size(GROUP_COLOURS)];
}
