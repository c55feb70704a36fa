#pragma once

// Makes the program's resources known to the framework: the string table,
// the dialog templates, menus, keys, toolbars and the bitmaps. Called once,
// before any window opens.
void InstallResources();
