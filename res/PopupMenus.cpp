// The views' popup menus, item by item in the order the views show them.
// Each item has a key letter of its own within its menu.
#include "res/PopupMenus.h"

#include "res/ResourceIds.h"

#include <initializer_list>

namespace
{
// Holds only a pointer to its text, so the text has to outlive the call to Build; string literals
// and the constants below do.
struct PopupItem
{
    int id;  // 0: separator
    const char* pszText;
};

// Build looks at the id alone, so the null text is not read here. An entry for a real command must
// have a nonzero id, or it would become a separator and its text would be lost.
constexpr PopupItem SEPARATOR{0, nullptr};

// Texts that several menus share.
constexpr char PASTE[] = "&Paste";
constexpr char ADD_MATERIAL[] = "Add a &Material...";
constexpr char SEARCH_MATERIAL[] = "Searc&h Material...";
constexpr char SAVE[] = "&Save";
constexpr char SAVE_AS[] = "Save &As...";
constexpr char DATABASE_UPDATE[] = "&Database Update";
constexpr char UNIT_SYSTEM[] = "&Unit System...";
constexpr char PROPERTY_CHART[] = "Pr&operty Chart...";

// Appends the entries in the order of the braces and does not tidy them: two separators in a row,
// or one at the end, would be passed on as they stand.
fw::PopupMenu Build(std::initializer_list<PopupItem> items)
{
    fw::PopupMenu menu;
    for (const PopupItem& item : items)
    {
        if (item.id == 0)
            menu.AppendSeparator();
        else
            menu.AppendItem(item.id, item.pszText);
    }
    return menu;
}
}  // namespace

// Both views offer texts such as SAVE, but under ids of their own: ID_TREE_SAVE in one,
// ID_LIST_SAVE in the other. Unit System and Property Chart keep one id wherever they appear.
fw::PopupMenu BuildViewPopup(ViewPopup popup)
{
    switch (popup)
    {
    case ViewPopup::TreeItem:
        return Build({{ID_TREE_INSERT_CATEGORY, "&Insert a Category..."},
                      {ID_TREE_RENAME_CATEGORY, "&Rename a Category..."},
                      {ID_TREE_DELETE_CATEGORIES, "&Delete Categories"},
                      SEPARATOR,
                      {ID_TREE_ADD_MATERIAL, ADD_MATERIAL},
                      SEPARATOR,
                      {ID_TREE_PASTE, PASTE}});
    case ViewPopup::TreeDatabase:
        return Build({{ID_TREE_SAVE, SAVE},
                      {ID_TREE_SAVE_AS, SAVE_AS},
                      SEPARATOR,
                      {ID_TREE_DATABASE_UPDATE, DATABASE_UPDATE},
                      SEPARATOR,
                      {ID_TREE_SEARCH_MATERIAL, SEARCH_MATERIAL},
                      SEPARATOR,
                      {ID_UNIT_SYSTEM, UNIT_SYSTEM}});
    // The search here has the id ID_LIST_SEARCH_CLICKED, while the background menu has
    // ID_LIST_SEARCH_MATERIAL under the same text; keep them apart when moving entries between the
    // two.
    case ViewPopup::ListRow:
        return Build({{ID_LIST_EDIT, "&Edit..."},
                      SEPARATOR,
                      {ID_LIST_CUT, "Cu&t"},
                      {ID_LIST_COPY, "&Copy"},
                      {ID_LIST_PASTE, PASTE},
                      {ID_LIST_DELETE, "&Delete"},
                      {ID_LIST_RENAME, "&Rename..."},
                      {ID_LIST_SEARCH_CLICKED, SEARCH_MATERIAL},
                      {ID_VIEW_PROPERTY_CHART, PROPERTY_CHART},
                      {ID_EDIT_COMPARE, "Co&mpare..."},
                      SEPARATOR,
                      {ID_UNIT_SYSTEM, UNIT_SYSTEM}});
    case ViewPopup::ListBackground:
        return Build({{ID_LIST_ADD_MATERIAL, ADD_MATERIAL},
                      {ID_LIST_SEARCH_MATERIAL, SEARCH_MATERIAL},
                      {ID_VIEW_PROPERTY_CHART, PROPERTY_CHART},
                      SEPARATOR,
                      {ID_LIST_PASTE, PASTE},
                      SEPARATOR,
                      {ID_LIST_SAVE, SAVE},
                      {ID_LIST_SAVE_AS, SAVE_AS},
                      SEPARATOR,
                      {ID_LIST_DATABASE_UPDATE, DATABASE_UPDATE},
                      SEPARATOR,
                      {ID_UNIT_SYSTEM, UNIT_SYSTEM}});
    }
    // Reached only for a value outside the four enumerators. A new enumerator needs a case above,
    // or it ends here with a default-constructed menu.
    return {};
}
