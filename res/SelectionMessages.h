#pragma once

// Texts of Find by Property and of the property chart window, each written once.
namespace msg
{

// Find by Property. The first is followed by what was not understood.
inline constexpr const char* FIND_CONDITION_REFUSED = "This condition cannot be used:\n";
inline constexpr const char* FIND_NOTHING_FOUND = "No material meets the conditions.";
// Followed by the reason.
inline constexpr const char* FIND_READ_FAILED = "The values of the library could not be read:\n";
inline constexpr const char* FIND_NO_PROPERTY = "(none)";
inline constexpr const char* FIND_WHOLE_LIBRARY = "The whole library";
inline constexpr const char* FIND_RATIO_UNIT = "(no unit)";
// The status bar after a find or a search that listed materials.
inline constexpr const char* FOUND_ONE = "1 material found";
inline constexpr const char* FOUND_MANY = "%1 materials found";
// What a list shows that is not a category, as the chart's title names it.
inline constexpr const char* SEARCH_RESULT = "search result";
inline constexpr const char* FIND_RESULT = "find result";

// Property chart window.
inline constexpr const char* CHART_CAPTION = "Property Chart";
// The caption of a library's chart: %1 the library, %2 what its list shows.
inline constexpr const char* CHART_TITLE = "Property Chart - %1: %2";
inline constexpr const char* CHART_X_AXIS = "Horizontal:";
inline constexpr const char* CHART_Y_AXIS = "Vertical:";
inline constexpr const char* CHART_LOGARITHMIC = "Logarithmic axes";
inline constexpr const char* CHART_NAMES = "Show names";
inline constexpr const char* CHART_SAVE = "Save As...";
inline constexpr const char* CHART_SAVE_FILTER = "PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg||";
// The legend of a colour that several categories share: the first and how many more.
inline constexpr const char* CHART_MORE_CATEGORIES = "%1 and %2 more";
inline constexpr const char* CHART_EMPTY = "No material of the list has a value on both axes.";
// Followed by the path.
inline constexpr const char* CHART_SAVE_FAILED = "The chart could not be written to:\n";
// How many names the chart writes beside its points at most, and what it says beyond that.
inline constexpr int CHART_MAX_NAMES = 2000;
inline constexpr const char* CHART_NAMES_CUT = "Names are shown for the first 2000 points only.";

} // namespace msg
