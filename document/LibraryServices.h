#pragma once

#include <string>

class CMatClipboard;
class CUnitSystem;

// What the library documents and their views share with the program: the
// edit buffer, the five unit systems, the list's column setting. The
// program hands it to each document it makes; views reach it through their
// document. A document made without it (in tests) has none of them.
class CLibraryServices
{
public:
    virtual ~CLibraryServices() = default;

    // The edit buffer of every library window, for the whole run.
    virtual CMatClipboard& Clipboard() = 0;
    // The unit system of an index (0 to 4); nullptr for any other.
    virtual CUnitSystem* GetUnitSystem(int index) = 0;
    // View > Property Columns, for every material list.
    virtual bool PropertyColumnsShown() const = 0;
};
