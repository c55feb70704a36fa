/*
 * Keeps one program-wide set of menu, accelerator and toolbar tables and looks entries up by id,
 * beside helpers that build icon paths and split prompt strings.
 */
#include "framework/FrameResources.h"

namespace fw
{
namespace
{

struct InstalledFrameResources
{
    std::span<const MenuTemplate* const> menus;
    std::span<const AcceleratorTemplate* const> accelerators;
    std::span<const ToolBarTemplate* const> toolbars;
};

InstalledFrameResources& Installed()
{
    // Created on first use; until Install fills it the spans are empty and lookups give nullptr.
    static InstalledFrameResources resources;
    return resources;
}

template <typename T>
const T* FindById(std::span<const T* const> table, int id)
{
    // The first match wins should two entries share an id; null entries are skipped.
    for (const T* entry : table)
    {
        if (entry != nullptr && entry->id == id)
            return entry;
    }
    return nullptr;
}

} // namespace

void FrameResources::Install(std::span<const MenuTemplate* const> menus,
                             std::span<const AcceleratorTemplate* const> accelerators,
                             std::span<const ToolBarTemplate* const> toolbars)
{
    Installed() = {menus, accelerators, toolbars};
}

const MenuTemplate* FrameResources::FindMenu(int id)
{
    return FindById(Installed().menus, id);
}

const AcceleratorTemplate* FrameResources::FindAccelerators(int id)
{
    return FindById(Installed().accelerators, id);
}

const ToolBarTemplate* FrameResources::FindToolBar(int id)
{
    return FindById(Installed().toolbars, id);
}

std::string FrameResources::IconPath(int id)
{
    return ":/icons/" + std::to_string(id) + ".ico";
}

std::string PromptOf(const std::string& promptString)
{
    // Without a line break, find gives npos and substr returns the whole text: "Open a file\nOpen"
    // gives "Open a file", and so does "Open a file".
    return promptString.substr(0, promptString.find('\n'));
}

std::string TooltipOf(const std::string& promptString)
{
    const auto lineBreak = promptString.find('\n');
    return lineBreak == std::string::npos ? std::string() : promptString.substr(lineBreak + 1);
}

} // namespace fw
