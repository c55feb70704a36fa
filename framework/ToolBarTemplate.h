#pragma once

#include <span>

namespace fw
{

// A toolbar as data: the size of one button image and the commands in
// order, 0 for a separator. The images are one strip in the bitmap of the
// same id, one image per command, left to right.
struct ToolBarTemplate
{
    int id = 0;
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::span<const int> buttons;
};

inline constexpr int TOOLBAR_SEPARATOR = 0;

} // namespace fw
