// Toolbar 128: buttons of 16 x 15 pixels, images from bitmap 128 in this order.
#include "res/FrameTables.h"

#include "res/ResourceIds.h"

namespace
{

using fw::TOOLBAR_SEPARATOR;

const int kMainButtons[] = {
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    TOOLBAR_SEPARATOR,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    TOOLBAR_SEPARATOR,
    ID_APP_ABOUT,
};

const fw::ToolBarTemplate kMainToolBar{IDR_MAINFRAME, 16, 15, kMainButtons};
const fw::ToolBarTemplate* const kToolBars[] = {&kMainToolBar};

} // namespace

std::span<const fw::ToolBarTemplate* const> ToolBarTables()
{
    return kToolBars;
}
