#pragma once

#include "framework/AcceleratorTemplate.h"
#include "framework/MenuTemplate.h"
#include "framework/ToolBarTemplate.h"

#include <span>
#include <string>

namespace fw
{

// The resources of frame windows: menus, accelerator tables and toolbars,
// installed once at start-up from the tables in res/.
class FrameResources
{
public:
    // The tables must outlive the program's use of them (static data).
    static void Install(std::span<const MenuTemplate* const> menus,
                        std::span<const AcceleratorTemplate* const> accelerators,
                        std::span<const ToolBarTemplate* const> toolbars);

    // nullptr when there is none of that id.
    static const MenuTemplate* FindMenu(int id);
    static const AcceleratorTemplate* FindAccelerators(int id);
    static const ToolBarTemplate* FindToolBar(int id);

    // The resource path of an icon: ":/icons/<id>.ico".
    static std::string IconPath(int id);
};

// The text of a command's prompt ("prompt\ntooltip") before and after the line break.
std::string PromptOf(const std::string& promptString);
std::string TooltipOf(const std::string& promptString);

} // namespace fw
