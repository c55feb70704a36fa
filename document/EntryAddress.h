#pragma once

#include "document/CategoryAddress.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CMatDatabase;
class CMaterial;

// Where one material stands: its category's address, its place in the
// category's list and its type name (checked when it is found again).
class CEntryAddress
{
public:
    static CEntryAddress Of(const CMaterial& entry);

    // The entry, or nullptr when the library has none at this address.
    CMaterial* Find(const CMatDatabase& database) const;
    // The same place under another type name (after a rename).
    CEntryAddress Renamed(const std::string& type) const;

    std::size_t MemoryBytes() const { return sizeof *this + m_category.MemoryBytes() + m_strType.capacity(); }

private:
    CCategoryAddress m_category;
    std::uint32_t m_nPlace = 0;
    std::string m_strType;
};
