#pragma once

#include "framework/DialogTemplate.h"

#include <span>
#include <string>

namespace fw
{

// The program's resources as the framework finds them: the string table and
// the dialog templates, installed once at start-up from the tables in res/.
// Bitmaps are files compiled in with Qt's resource system under BitmapPath.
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

    // The resource path of a bitmap: ":/bitmaps/<id>.png".
    static std::string BitmapPath(int id);
};

} // namespace fw
