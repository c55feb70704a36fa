#pragma once

#include "database/MaterialProperty.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMatDatabase;
class CMaterial;

// Threads: one at a time; reading one may use threads of its own inside the call.

// What a library holds, as plain values: its category tree, its material
// entries with their texts, and the values of their shared records. Two
// snapshots compare (CLibraryDiff) wherever they were read from: a
// library's files, a version published to a server.
class CLibrarySnapshot
{
public:
    struct CCategory
    {
        std::int32_t nParent = -1;  // index of the parent; -1 for the root
        std::string strName;
    };

    // The texts are the snapshot's own (KeepText).
    struct CEntry
    {
        std::int32_t nCategory = 0;
        std::string_view strType;
        std::string_view strDescription;
        std::int32_t nRecord = 0;  // index into m_records
        // The entry it was read from, when read from an open library.
        const CMaterial* pSource = nullptr;
    };

    // Every parent comes before its children and siblings in their order
    // (the order of the index file or of a depth-first walk); the root is
    // the first, when there is one.
    std::vector<CCategory> m_categories;
    // Category by category, each category's entries in their order.
    std::vector<CEntry> m_entries;
    // Values in the storage system (SI); a record without bytes is all 0.
    std::vector<CPropertyValues> m_records;
    std::int32_t m_nUnitSystem = 0;

    CLibrarySnapshot() = default;
    // Moves keep the texts where they are; a copy would not.
    CLibrarySnapshot(CLibrarySnapshot&&) = default;
    CLibrarySnapshot& operator=(CLibrarySnapshot&&) = default;
    CLibrarySnapshot(const CLibrarySnapshot&) = delete;
    CLibrarySnapshot& operator=(const CLibrarySnapshot&) = delete;

    // A copy of a text that lives as long as the snapshot, for its entries.
    // Texts are kept in large blocks: a library has very many short ones.
    std::string_view KeepText(std::string_view text);

    // Each category's path as the program shows it ("~\Root\Metals\"),
    // by index, whatever its length.
    std::vector<std::string> CategoryPaths() const;

    // The snapshot of an open library: its tree, and each shared record's
    // values read once, in the order of the data file. 0 when the data
    // file cannot be read; strFailure then says why.
    static int Read(const CMatDatabase& database, CLibrarySnapshot& snapshot, std::string& strFailure);

private:
    struct CTextBlock
    {
        std::unique_ptr<char[]> pBytes;
        std::size_t nSize;
    };
    std::vector<CTextBlock> m_textBlocks;
    std::size_t m_nTextFree = 0;  // bytes left in the last block
};
