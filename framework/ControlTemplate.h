#pragma once

#include <cstdint>

namespace fw
{

enum class ControlKind
{
    StaticText,
    EditBox,
    PushButton,
    DefaultPushButton,
    GroupBox,
    AutoRadioButton,
    Picture,
    DropDownList, // a choice from a list; the template text holds the items, one a line
};

// Style bits of a control, as a template states them.
enum ControlStyle : std::uint32_t
{
    CTL_NONE = 0,
    CTL_LEFT = 0x01,        // static text aligned left (the default)
    CTL_CENTER = 0x02,      // static text centred
    CTL_TABSTOP = 0x04,     // reached with the Tab key
    CTL_GROUP = 0x08,       // starts a new group of radio buttons
    CTL_AUTOHSCROLL = 0x10, // edit box scrolls its text horizontally
    CTL_BORDER = 0x20,      // edit box drawn with a frame
};

// A rectangle in dialog units: x, y, width, height.
struct DluRect
{
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// One control of a dialog template. Texts are UTF-8; a picture names the
// bitmap it shows instead of a text.
struct ControlTemplate
{
    ControlKind kind = ControlKind::StaticText;
    int id = -1;
    const char* text = "";
    DluRect rect;
    std::uint32_t style = CTL_NONE;
    int bitmap = 0;
};

} // namespace fw
