/*
 * Answers lookups by id from two tables that Install registers, and builds resource paths by plain
 * string joining, without checking that the file exists.
 */
#include "framework/ResourceModule.h"

namespace fw
{
namespace
{

struct InstalledResources
{
    std::span<const ResourceModule::StringEntry> strings;
    std::span<const DialogTemplate* const> dialogs;
};

// A local static is built on first use, so the tables start out empty rather than uninitialised,
// and a lookup before Install finds nothing.
InstalledResources& Installed()
{
    static InstalledResources resources;
    return resources;
}

// Scans in table order, so the first of two entries with the same id wins.
const ResourceModule::StringEntry* FindString(int id)
{
    for (const auto& entry : Installed().strings)
    {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

void ResourceModule::Install(std::span<const StringEntry> strings,
                             std::span<const DialogTemplate* const> dialogs)
{
    // Replaces both tables together; the spans only refer to the caller's arrays.
    Installed() = {strings, dialogs};
}

std::string ResourceModule::LoadText(int id)
{
    const StringEntry* entry = FindString(id);
    return entry != nullptr ? std::string(entry->text) : std::string();
}

bool ResourceModule::HasString(int id)
{
    return FindString(id) != nullptr;
}

const DialogTemplate* ResourceModule::FindDialog(int id)
{
    for (const DialogTemplate* dialog : Installed().dialogs)
    {
        if (dialog != nullptr && dialog->id == id)
            return dialog;
    }
    return nullptr;
}

std::string ResourceModule::BitmapPath(int id)
{
    return BitmapPath(std::to_string(id));
}

std::string ResourceModule::BitmapPath(const std::string& name)
{
    return ":/bitmaps/" + name + ".bmp";
}

std::string ResourceModule::IconPath(int id)
{
    return ":/icons/" + std::to_string(id) + ".ico";
}

} // namespace fw
