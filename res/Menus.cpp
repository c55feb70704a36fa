// Menus 128 and 129, popup by popup, item by item. Each item has a key
// letter of its own within its popup; the items the program adds take
// letters that the original items leave free.
#include "res/FrameTables.h"

#include "res/HistoryMessages.h"
#include "res/ResourceIds.h"

namespace
{

using fw::MENU_SEPARATOR;
using fw::MenuItemTemplate;
using fw::PopupTemplate;

// ---------------------------------------------------------------- menu 128
const MenuItemTemplate kMainFile[] = {
    {ID_FILE_NEW, "&New\tCtrl+N"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {ID_FILE_OPEN_FROM_SERVER, "Open from Se&rver..."},
    MENU_SEPARATOR,
    {ID_APP_EXIT, "E&xit"},
};
// Shown while no library is open. The document menu has its own copy of these entries in kDocView,
// so a change to a shared item must be made in both arrays.
const MenuItemTemplate kView[] = {
    {ID_VIEW_TOOLBAR, "&Toolbar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar"},
    MENU_SEPARATOR,
    {ID_VIEW_PROPERTY_COLUMNS, "&Property Columns"},
};
// A library's View menu adds the chart of the listed materials.
const MenuItemTemplate kDocView[] = {
    {ID_VIEW_TOOLBAR, "&Toolbar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar"},
    MENU_SEPARATOR,
    {ID_VIEW_PROPERTY_COLUMNS, "&Property Columns"},
    {ID_VIEW_PROPERTY_CHART, "Property &Chart..."},
};
// Both menus use this one array, so an item added here appears with and without an open document.
const MenuItemTemplate kHelp[] = {
    {ID_HELP_SHOW, "&Help..."},
    MENU_SEPARATOR,
    {ID_APP_ABOUT, "&About Vorlin..."},
};
// The popups take their key letters from one set per menu bar: F, V and H here.
const PopupTemplate kMainPopups[] = {
    {"&File", kMainFile},
    {"&View", kView},
    {"&Help", kHelp},
};

// ---------------------------------------------------------------- menu 129
const MenuItemTemplate kDocFile[] = {
    {ID_FILE_NEW, "&New\tCtrl+N"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {ID_FILE_OPEN_FROM_SERVER, "Open from Se&rver..."},
    {ID_FILE_CLOSE, "&Close"},
    {ID_FILE_SAVE, "&Save\tCtrl+S"},
    {ID_FILE_SAVE_AS, "Save &As..."},
    {ID_FILE_PUBLISH, "P&ublish..."},
    {ID_FILE_COMPARE_WITH, "Co&mpare with..."},
    {ID_FILE_COMPARE_WITH_SERVER, "Compare with S&erver..."},
    MENU_SEPARATOR,
    {ID_FILE_DATABASE_UPDATE, "&Database Update"},
    MENU_SEPARATOR,
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    MENU_SEPARATOR,
    {ID_APP_EXIT, "E&xit"},
};
// Undo and Redo take their texts from HistoryMessages.h because they change at run time: the name
// of the change goes before the tab, so "U&ndo\tCtrl+Z" reads "Undo Paste" with Ctrl+Z still
// behind it. Undo's key letter is N, since U belongs to Unit System; likewise Compare uses O
// because Copy has C.
const MenuItemTemplate kDocEdit[] = {
    {ID_EDIT_UNDO, msg::UNDO_ITEM},
    {ID_EDIT_REDO, msg::REDO_ITEM},
    MENU_SEPARATOR,
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    MENU_SEPARATOR,
    {ID_EDIT_DELETE_MATERIALS, "&Delete Materials\tCtrl+Del"},
    MENU_SEPARATOR,
    {ID_EDIT_SEARCH_MATERIALS, "&Search Materials..."},
    {ID_EDIT_FIND_BY_PROPERTY, "Find &by Property..."},
    {ID_EDIT_COMPARE, "C&ompare..."},
    MENU_SEPARATOR,
    {ID_EDIT_UNIT_SYSTEM, "&Unit System..."},
};
// Key letters need to differ only within a popup, so C and T can serve here as well as under Edit.
const MenuItemTemplate kDocWindow[] = {
    {ID_WINDOW_NEW, "&New Window"},
    {ID_WINDOW_CASCADE, "&Cascade"},
    {ID_WINDOW_TILE, "&Tile"},
    {ID_WINDOW_ARRANGE, "&Arrange Icons"},
};
// Edit and Window exist only in this menu; E and W join the letters F, V and H.
const PopupTemplate kDocPopups[] = {
    {"&File", kDocFile},
    {"&Edit", kDocEdit},
    {"&View", kDocView},
    {"&Window", kDocWindow},
    {"&Help", kHelp},
};

const fw::MenuTemplate kMainMenu{IDR_MAINFRAME, kMainPopups};
const fw::MenuTemplate kDocMenu{IDR_VORLINTYPE, kDocPopups};
// Holds addresses, not copies; a further menu must be entered here to be part of what MenuTables
// returns.
const fw::MenuTemplate* const kMenus[] = {&kMainMenu, &kDocMenu};

} // namespace

std::span<const fw::MenuTemplate* const> MenuTables()
{
    // The span views a static array, so it stays valid after the return and the caller owns
    // nothing.
    return kMenus;
}
