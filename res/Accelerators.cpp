// Accelerator table 128, key by key.
#include "res/FrameTables.h"

#include "res/ResourceIds.h"

namespace
{

// Cut, copy, paste, undo and redo each have two rows, one per key: Ctrl+X and Shift+Delete both
// lead to ID_EDIT_CUT.
const fw::AcceleratorEntry kMainKeys[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Shift+Delete", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Insert", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Shift+Insert", ID_EDIT_PASTE},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+Y", ID_EDIT_REDO},
    {"Ctrl+Shift+Z", ID_EDIT_REDO},
    {"Ctrl+Delete", ID_EDIT_DELETE_MATERIALS},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
};

const fw::AcceleratorTemplate kMainAccelerators{IDR_MAINFRAME, kMainKeys};
const fw::AcceleratorTemplate* const kAccelerators[] = {&kMainAccelerators};

} // namespace

// The span refers to an array with static storage, so it stays valid while the program runs. A
// further table has to be added to kAccelerators to be returned.
std::span<const fw::AcceleratorTemplate* const> AcceleratorTables()
{
    return kAccelerators;
}
