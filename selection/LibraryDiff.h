#pragma once

#include "selection/LibrarySnapshot.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Threads: one at a time; a diff reads its libraries' files on threads of its own inside one call.

// What changed from one library to another: categories added and removed
// (a category is known by its path), materials added, removed and moved
// (a material is known by its type name and its category; one that keeps
// its type name and changes its category has moved), and the materials
// whose description or values changed, each shared record once with its
// members. Every list is in tree order: a category, its materials, then
// its subcategories. Indices name entries and categories of the snapshot
// each side comes from, so that a caller can find them again.
class CLibraryDiff
{
public:
    struct CCategoryChange
    {
        std::int32_t nCategory;
        std::string strPath;
    };

    struct CEntryChange
    {
        std::int32_t nEntry;
        std::string strType;
        std::string strPath;
    };

    struct CMove
    {
        std::int32_t nOldEntry;
        std::int32_t nNewEntry;
        std::string strType;
        std::string strFrom;
        std::string strTo;
    };

    struct CValueChange
    {
        std::size_t nProperty;  // index into MATERIAL_PROPERTIES
        double dOld;            // storage system (SI)
        double dNew;
    };

    struct CDescriptionChange
    {
        std::int32_t nOldEntry;
        std::int32_t nNewEntry;
        std::string strPath;  // the new entry's category
        std::string strOld;
        std::string strNew;
    };

    // One shared record of the new library whose values changed, or some
    // of whose members' descriptions did.
    struct CRecordChange
    {
        std::string strType;
        std::int32_t nNewRecord;
        std::vector<std::int32_t> members;  // its entries in the new library
        std::vector<std::string> memberPaths;
        std::vector<CValueChange> values;
        std::vector<CDescriptionChange> descriptions;
    };

    std::vector<CCategoryChange> m_addedCategories;    // of the new library
    std::vector<CCategoryChange> m_removedCategories;  // of the old library
    std::vector<CEntryChange> m_addedMaterials;        // of the new library
    std::vector<CEntryChange> m_removedMaterials;      // of the old library
    std::vector<CMove> m_moved;                        // in the new library's order
    std::vector<CRecordChange> m_changed;              // in the new library's order

    // True when both hold the same content.
    bool IsEmpty() const;

    // beforeValues, when given, is called once the trees are paired and
    // before any value is looked at: snapshots whose values are still
    // being read (CSnapshotReading) can be finished there.
    static CLibraryDiff Compare(const CLibrarySnapshot& oldLibrary, const CLibrarySnapshot& newLibrary,
                                const std::function<void()>& beforeValues = {});
};
