#pragma once

#include "framework/PopupMenu.h"

// The right-button menus of the two views, built afresh at each click.
enum class ViewPopup
{
    TreeItem,        // a category of the tree
    TreeDatabase,    // the tree outside its items
    ListRow,         // a material of the list
    ListBackground   // the list outside its rows
};

fw::PopupMenu BuildViewPopup(ViewPopup popup);
