#pragma once

#include "framework/ControlTemplate.h"

#include <cstdint>
#include <span>

namespace fw
{

// Style bits of a dialog window.
enum DialogStyle : std::uint32_t
{
    DLG_NONE = 0,
    DLG_MODALFRAME = 0x01, // fixed-size dialog frame
    DLG_CAPTION = 0x02,    // title bar with the caption
    DLG_SYSMENU = 0x04,    // system menu and close box
    DLG_CHILD = 0x08,      // a page shown inside another window
};

inline constexpr std::uint32_t DLG_MODAL_DIALOG = DLG_MODALFRAME | DLG_CAPTION | DLG_SYSMENU;

// A dialog as data: caption, client size in dialog units, font and controls
// in creation (and tab) order. Dialog units follow from the font: one x unit
// is a quarter of its average character width, one y unit an eighth of its
// character height.
struct DialogTemplate
{
    int id = 0;
    const char* caption = "";
    int cx = 0;
    int cy = 0;
    const char* fontName = "";
    int pointSize = 8;
    std::uint32_t style = DLG_MODAL_DIALOG;
    std::span<const ControlTemplate> controls;
};

} // namespace fw
