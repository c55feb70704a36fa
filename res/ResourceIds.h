#pragma once

// Every id of the program's resources, grouped by the part of the program
// that uses it. A number used for several kinds of resource (the main frame's
// 128 is a menu, an accelerator table, a toolbar, a bitmap, an icon and a
// string) has one constant. Dialog results (ID_OK, ID_CANCEL), IDC_STATIC,
// the application's title string, the idle message, the lock-key panes and the
// commands the framework answers itself (Close, Window, View, F6) come from it.

#include "framework/StandardIds.h"

// ---------------------------------------------------------------- application
// Main frame: menu, accelerator table, toolbar and its bitmap, icon, title string.
inline constexpr int IDR_MAINFRAME = 128;
// Document template: menu, icon and the document strings.
inline constexpr int IDR_VORLINTYPE = 129;

inline constexpr int IDS_OLE_INIT_FAILED = 100;
inline constexpr int IDS_PREVIOUS_INSTANCE = 110;
inline constexpr int IDS_HELP_MISSING = 111; // followed by the path it looked for

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_HELP_SHOW = 32814;

// ---------------------------------------------------------------- main frame and status bar
// Status bar panes; each pane's id is also the id of the string it is sized
// from. The message pane and the lock-key panes are the framework's.
inline constexpr int ID_INDICATOR_DATE = 103;
inline constexpr int ID_INDICATOR_TIME = 104;

// Bar windows of the frame (the same numbers as the View commands that toggle them).
inline constexpr int AFX_IDW_TOOLBAR = 59392;
inline constexpr int AFX_IDW_STATUS_BAR = 59393;

inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;

// The program's own main-menu commands (no prompts).
inline constexpr int ID_EDIT_DELETE_MATERIALS = 32808;
inline constexpr int ID_EDIT_UNIT_SYSTEM = 32810;
inline constexpr int ID_EDIT_SEARCH_MATERIALS = 32811;
inline constexpr int ID_FILE_DATABASE_UPDATE = 32812;

// The program's own additions to the menus (ids 41000 and up).
inline constexpr int ID_VIEW_PROPERTY_COLUMNS = 41000;

// ---------------------------------------------------------------- child frame
inline constexpr int AFX_IDW_PANE_FIRST = 59648;

// ---------------------------------------------------------------- splash window
inline constexpr int IDB_SPLASH = 170;

// ---------------------------------------------------------------- category tree view
// Its two popup menus are built in code; these menu resources are never loaded.
inline constexpr int IDR_TREE_ITEM_MENU = 141;
inline constexpr int IDR_TREE_DATABASE_MENU = 143;

inline constexpr int IDB_OPEN_FOLDER = 134;
inline constexpr int IDB_CLOSED_FOLDER = 135;

inline constexpr int ID_TREE_INSERT_CATEGORY = 32784;
inline constexpr int ID_TREE_RENAME_CATEGORY = 32785;
inline constexpr int ID_TREE_DELETE_CATEGORIES = 32786;
inline constexpr int ID_TREE_ADD_MATERIAL = 32787;
inline constexpr int ID_TREE_SAVE = 32788;
inline constexpr int ID_TREE_SAVE_AS = 32789;
inline constexpr int ID_TREE_DATABASE_UPDATE = 32790;
inline constexpr int ID_TREE_SEARCH_MATERIAL = 32801;
inline constexpr int ID_UNIT_SYSTEM = 32806; // in the popup menus of both views
inline constexpr int ID_TREE_PASTE = 32809;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;

// ---------------------------------------------------------------- material list view
// Its two popup menus are built in code; these menu resources are never loaded.
inline constexpr int IDR_LIST_ROW_MENU = 144;
inline constexpr int IDR_LIST_BACKGROUND_MENU = 146;

inline constexpr int IDB_MATERIAL = 157;

inline constexpr int ID_LIST_EDIT = 32791;
inline constexpr int ID_LIST_CUT = 32792;
inline constexpr int ID_LIST_COPY = 32793;
inline constexpr int ID_LIST_PASTE = 32794;
inline constexpr int ID_LIST_RENAME = 32795;
inline constexpr int ID_LIST_DELETE = 32796;
inline constexpr int ID_LIST_ADD_MATERIAL = 32797;
inline constexpr int ID_LIST_SAVE = 32798;
inline constexpr int ID_LIST_SAVE_AS = 32799;
inline constexpr int ID_LIST_DATABASE_UPDATE = 32800;
inline constexpr int ID_LIST_SEARCH_MATERIAL = 32802;
inline constexpr int ID_LIST_SEARCH_CLICKED = 32804;

// ---------------------------------------------------------------- prompt and confirmation dialogs
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_CATEGORY = 147;
inline constexpr int IDD_MAT_TYPE = 148;
inline constexpr int IDD_DATA_SHARE = 149;
inline constexpr int IDD_MAT_SEARCH = 151;
inline constexpr int IDD_UPDATE_CONFIRM = 162;
inline constexpr int IDD_SHORTCUT_RENAME = 167;
inline constexpr int IDD_DELETE_CONFIRM = 168;

inline constexpr int IDC_SEARCH_NAME = 1000;
inline constexpr int IDC_CATEGORY_NAME = 1001;
inline constexpr int IDC_MAT_DESCRIPTION = 1002;
inline constexpr int IDC_MAT_TYPE = 1003;
inline constexpr int IDC_DATA_SHARE_TYPE = 1012;
inline constexpr int IDC_UPDATE_INDEX_FILE = 1013;

inline constexpr int IDB_ABOUT = 164;

// ---------------------------------------------------------------- library lock
// The question asked before another host's lock on a library is taken over.
inline constexpr int IDD_LOCK_TAKE_OVER = 43000;
inline constexpr int IDC_LOCK_HOLDER = 43001;

// A yes-or-no question of the program's own, its text set by the caller;
// and the data sharing question of a paste that asks it more than once.
inline constexpr int IDD_QUESTION = 40000;
inline constexpr int IDC_QUESTION_TEXT = 40001;
inline constexpr int IDD_DATA_SHARE_MANY = 40002;
inline constexpr int IDC_YES_TO_ALL = 40003;
inline constexpr int IDC_NO_TO_ALL = 40004;

// ---------------------------------------------------------------- implausible values
// The question asked on the property sheet's OK when a value breaks a rule
// of physics or of units (a question dialog with room for a list), and its
// texts: the lead-in, the question, and one line for each rule (%1 the
// property, %2 its value with its unit, then what it is compared with: the
// ultimate strength's name %3 and value %4, or the limit with its unit %3,
// or for the expansion the bare limit %3 and with its unit %4).
inline constexpr int IDD_KEEP_VALUES = 40100;
inline constexpr int IDS_VALUES_IMPLAUSIBLE = 40101;
inline constexpr int IDS_KEEP_VALUES = 40102;
inline constexpr int IDS_VALUE_NOT_FINITE = 40103;
inline constexpr int IDS_VALUE_NEGATIVE = 40104;
inline constexpr int IDS_VALUE_POISSON_RANGE = 40105;
inline constexpr int IDS_VALUE_YIELD_ABOVE_ULTIMATE = 40106;
inline constexpr int IDS_VALUE_MODULUS_SMALL = 40107;
inline constexpr int IDS_VALUE_DENSITY_LARGE = 40108;
inline constexpr int IDS_VALUE_EXPANSION_LARGE = 40109;

// ---------------------------------------------------------------- unit system dialog
inline constexpr int IDD_UNIT_SYSTEM = 156;

inline constexpr int IDC_UNIT_SI_METER = 1009;
inline constexpr int IDC_UNIT_SI_CENTIMETER = 1010;
inline constexpr int IDC_UNIT_SI_MILLIMETER = 1011;
inline constexpr int IDC_UNIT_US_FEET = 1012;
inline constexpr int IDC_UNIT_US_INCH = 1013;
inline constexpr int IDC_UNIT_HELP = 1014;

// ---------------------------------------------------------------- material property sheet
inline constexpr int IDD_PHYSICAL_CONSTANTS = 136;
inline constexpr int IDD_STRESS_LIMITS = 137;

// Page "Physical Constants".
inline constexpr int IDC_EXPANSION = 1009;
inline constexpr int IDC_MODULUS = 1010;
inline constexpr int IDC_MODULUS_UNIT = 1011;
inline constexpr int IDC_POISSON_UNIT = 1012;
inline constexpr int IDC_DENSITY_UNIT = 1014;
inline constexpr int IDC_POISSON = 1015;
inline constexpr int IDC_EXPANSION_UNIT = 1016;
inline constexpr int IDC_DENSITY = 1027;

// Page "Stress Limits".
inline constexpr int IDC_TENS_YIELD = 1013;
inline constexpr int IDC_TENS_ULT = 1014;
inline constexpr int IDC_COMP_ULT = 1015;
inline constexpr int IDC_COMP_YIELD = 1016;
inline constexpr int IDC_TENS_YIELD_UNIT = 1017;
inline constexpr int IDC_COMP_YIELD_UNIT = 1018;
inline constexpr int IDC_TENS_ULT_UNIT = 1019;
inline constexpr int IDC_COMP_ULT_UNIT = 1020;

inline constexpr int IDB_PROPERTY_PICTURE = 175;

// ---------------------------------------------------------------- selection: find by property, property chart
inline constexpr int ID_EDIT_FIND_BY_PROPERTY = 42000;
inline constexpr int ID_VIEW_PROPERTY_CHART = 42001; // also in the list's popup menus
inline constexpr int ID_EDIT_COMPARE = 42002;        // also in the list's row menu

inline constexpr int IDD_PROPERTY_FIND = 42100;
// One condition a row; the ids of row i are the first id of each kind + i.
inline constexpr int FIND_CONDITION_ROWS = 4;
inline constexpr int IDC_FIND_PROPERTY = 42110;
inline constexpr int IDC_FIND_OPERATOR = 42120;
inline constexpr int IDC_FIND_VALUE = 42130;
inline constexpr int IDC_FIND_HIGH = 42140;
inline constexpr int IDC_FIND_UNIT = 42150;
inline constexpr int IDC_FIND_NAME = 42160;
inline constexpr int IDC_FIND_SCOPE = 42161;

// The chart window's "Guide Line...": a material index and its value.
inline constexpr int IDD_GUIDE_LINE = 42200;
inline constexpr int IDC_GUIDE_CHOICE = 42210;
inline constexpr int IDC_GUIDE_INDEX = 42211;
inline constexpr int IDC_GUIDE_VALUE = 42212;

// Team libraries on a server (44000-44999): File > Open from Server... and
// File > Publish..., their dialog and its controls.
inline constexpr int ID_FILE_OPEN_FROM_SERVER = 44000;
inline constexpr int ID_FILE_PUBLISH = 44001;
// File > Compare with...: what changed from another library to this one.
inline constexpr int ID_FILE_COMPARE_WITH = 44002;
// File > Compare with Server...: the same, from a version on a server.
inline constexpr int ID_FILE_COMPARE_WITH_SERVER = 44003;
inline constexpr int IDD_OPEN_FROM_SERVER = 44010;
inline constexpr int IDD_PUBLISH = 44011;
inline constexpr int IDD_COMPARE_WITH_SERVER = 44012;
inline constexpr int IDC_SERVER_ADDRESS = 44020;
inline constexpr int IDC_SERVER_LIBRARY_NAME = 44021;
// Compare with Server only: the version to compare with, empty for the latest.
inline constexpr int IDC_SERVER_VERSION = 44022;
