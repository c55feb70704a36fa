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
