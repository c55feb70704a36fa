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
// The list beside the legend: %1 how many.
inline constexpr const char* CHART_LEFT_OUT_LIST = "Left out (%1):";
// A left-out material and why: %1 its type name, %2 the reason.
inline constexpr const char* CHART_LEFT_OUT_ITEM = "%1 - %2";

// The chart's guide line (a material index).
inline constexpr const char* CHART_GUIDE = "Guide Line...";
// The candidates' list: %1 how many.
inline constexpr const char* CHART_CANDIDATES = "On or above the line (%1):";
// A candidate: %1 its type name, %2 its value of the index.
inline constexpr const char* CHART_CANDIDATE_ITEM = "%1  %2";
inline constexpr const char* CHART_SELECT_CANDIDATES = "Select in List";
// Followed by the reason.
inline constexpr const char* GUIDE_REFUSED = "This guide line cannot be drawn:\n";
// The guide's index no longer fits the axes chosen; followed by the reason.
inline constexpr const char* GUIDE_NOT_SHOWN = "Guide line not shown: ";
inline constexpr const char* GUIDE_NONE = "(none)";
inline constexpr const char* GUIDE_TYPED = "(typed below)";
// The classic indices: for a light, stiff or strong tie, beam and plate.
struct CGuideChoice
{
    const char* pszUse;
    const char* pszIndex;
};
inline constexpr CGuideChoice GUIDE_CHOICES[] = {
    {"Tie, light and stiff", "E/rho"},           {"Tie, light and strong", "sy/rho"},
    {"Beam, light and stiff", "E^0.5/rho"},      {"Beam, light and strong", "sy^(2/3)/rho"},
    {"Plate, light and stiff", "E^(1/3)/rho"},   {"Plate, light and strong", "sy^0.5/rho"},
};
// An item of the list of classic indices: %1 the use, %2 the index.
inline constexpr const char* GUIDE_CHOICE_ITEM = "%1: %2";

// The compare window. %1 the library, %2 how many materials.
inline constexpr const char* COMPARE_TITLE = "Compare - %1: %2 materials";
inline constexpr const char* COMPARE_PATH = "Path";
// Followed by the reason.
inline constexpr const char* COMPARE_READ_FAILED = "The values could not be read:\n";

} // namespace msg
