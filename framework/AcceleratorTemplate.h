#pragma once

#include <span>

namespace fw
{

// A key that runs a command: keys as written in a menu ("Ctrl+N",
// "Shift+Delete", "Alt+Backspace", "F6").
struct AcceleratorEntry
{
    const char* keys = "";
    int id = 0;
};

struct AcceleratorTemplate
{
    int id = 0;
    std::span<const AcceleratorEntry> entries;
};

} // namespace fw
