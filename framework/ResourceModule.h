#pragma once

#include "framework/DialogTemplate.h"

#include <span>
#include <string>

namespace fw
{

// The program's resources as the framework finds them: the string table and
// the dialog templates, installed once at start-up from the tables in res/.
// Bitmaps and icons are files compiled in with Qt's resource system under
// BitmapPath and IconPath.
class ResourceModule
{
public:
    struct StringEntry
    {
        int id;
        const char* text; // UTF-8
    };

    // The tables must outlive the program's use of them (static data).
    static void Install(std::span<const StringEntry> strings,
                        std::span<const DialogTemplate* const> dialogs);

    // The text of a string; empty when the table has no such id.
    static std::string LoadText(int id);
    static bool HasString(int id);

    // The template of a dialog; nullptr when there is none.
    static const DialogTemplate* FindDialog(int id);

    // The resource path of a bitmap: ":/bitmaps/<id>.bmp" (a bitmap file:
    // file header, bitmap header, colour table, rows), or of a named one.
    static std::string BitmapPath(int id);
    static std::string BitmapPath(const std::string& name);
    // The resource path of an icon: ":/icons/<id>.ico".
    static std::string IconPath(int id);
};

} // namespace fw
