#pragma once

// Ids to which the framework itself gives a meaning. The program's own ids
// are in res/ResourceIds.h, which includes this file.

// Results of a modal dialog, and the ids of the buttons that end it so.
inline constexpr int ID_OK = 1;
inline constexpr int ID_CANCEL = 2;

// The id of every control that is never looked up (labels, frames, pictures).
inline constexpr int IDC_STATIC = -1;

// String that captions every message box: the application's title.
inline constexpr int IDS_APP_TITLE = 57344;

// The message pane's text while nothing is highlighted.
inline constexpr int IDS_IDLE_MESSAGE = 57345;

// Status bar panes that the frame keeps up to date; each pane's id is also
// the id of the string it is sized from. The message pane is pane 0.
inline constexpr int ID_SEPARATOR = 0;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;

// Commands that the framework answers itself: Close by the document, the
// rest by the frames.
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_WINDOW_NEW = 57648;
inline constexpr int ID_WINDOW_ARRANGE = 57649;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE = 57651;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
// Exit is the application's; the frame lists the recent files above it.
inline constexpr int ID_APP_EXIT = 57665;
