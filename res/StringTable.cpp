/*
 * Keeps the program's texts in one constant array of id and text pairs and hands that array out as
 * a span, without copying it. The ids are constants from res/ResourceIds.h or from the framework
 * header it includes, so a text is tied to its command, pane or message by id and not by its place
 * in the array. Newlines inside a text separate its parts, and marks such as %1 are left for the
 * code that shows the text to fill in.
 */
#include "res/StringTable.h"

#include "res/ResourceIds.h"

namespace
{

// Some texts depend on details elsewhere. The six newlines of the document strings make seven
// parts, the first, fourth and fifth empty; dropping an empty one would shift those after it. The
// Poisson text spells out its limits, -1 and 0.5, so it must change along with the rule. The
// expansion text puts the minus sign before %3 itself, so %3 has to be the positive limit.
const fw::ResourceModule::StringEntry kStrings[] = {
    // Application.
    {IDR_MAINFRAME, "Vorlin V3.0"},
    {IDS_APP_TITLE, "Vorlin for Teldane"},
    {IDR_VORLINTYPE, "\nVorlin\nVorlin\n\n\nVorlin.Document\nVorlin Document"},
    {IDS_OLE_INIT_FAILED, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {IDS_PREVIOUS_INSTANCE, "A previous launched Vorlin V3.0 was found on your desktop.\nIf you couldn't find it on the "
                            "screen, it may be either minimized or hidden behind your current window."},
    {IDS_HELP_MISSING, "The help file could not be opened:\n"},

    // Status bar.
    {IDS_IDLE_MESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_DATE, "Date"},
    {ID_INDICATOR_TIME, "Time"},

    // Command prompts.
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_OPEN_FROM_SERVER, "Open the latest version of a library published on a server, read-only\nOpen from Server"},
    {ID_FILE_PUBLISH, "Publish the saved library to a server as its next version\nPublish"},
    {ID_FILE_COMPARE_WITH, "List what changed from another library file to this library\nCompare with"},
    {ID_FILE_COMPARE_WITH_SERVER, "List what changed from a version of a library on a server (by default the latest) to this library\nCompare with Server"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_EDIT_FIND_BY_PROPERTY, "Find the materials whose values lie in ranges\nFind by Property"},
    {ID_VIEW_PROPERTY_CHART, "Chart two properties of the listed materials\nProperty Chart"},
    {ID_EDIT_COMPARE, "Show 2 to 8 selected materials side by side\nCompare"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_VIEW_PROPERTY_COLUMNS, "Show or hide the property values in the material list\nProperty Columns"},

    // The property sheet's question about implausible values.
    {IDS_VALUES_IMPLAUSIBLE, "Some of these values look implausible:"},
    {IDS_KEEP_VALUES, "Keep these values?"},
    {IDS_VALUE_NOT_FINITE, "%1 %2 is not a finite number."},
    {IDS_VALUE_NEGATIVE, "%1 %2 is below zero."},
    {IDS_VALUE_POISSON_RANGE, "%1 %2 is outside -1 to 0.5."},
    {IDS_VALUE_YIELD_ABOVE_ULTIMATE, "%1 %2 is above the %3 %4."},
    {IDS_VALUE_MODULUS_SMALL, "%1 %2 is below %3: it looks entered in another unit."},
    {IDS_VALUE_DENSITY_LARGE, "%1 %2 is above %3: it looks entered in another unit."},
    {IDS_VALUE_EXPANSION_LARGE, "%1 %2 is outside -%3 to %4: it looks entered in another unit."},
};

} // namespace

// The array has static storage, so a caller may keep the span after the call; the entries are
// constant and cannot be changed through it.
std::span<const fw::ResourceModule::StringEntry> StringTable()
{
    // The span takes its length from the array's type, so a row added above is included without
    // any count to update.
    return kStrings;
}
