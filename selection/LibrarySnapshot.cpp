/*
 * Stores a snapshot's texts in blocks and builds its category paths from parent to child; reading
 * a library is left to CSnapshotReading.
 */
#include "selection/LibrarySnapshot.h"

#include "selection/SnapshotReading.h"

#include <algorithm>

namespace
{
constexpr std::size_t TEXT_BLOCK_SIZE = 64 << 10;
}  // namespace

std::string_view CLibrarySnapshot::KeepText(std::string_view text)
{
    if (text.empty())
        return {};
    // The free bytes are the tail of the last block. A text that does not fit starts a new block
    // and the old tail stays unused; filled blocks never move, so earlier views stay valid.
    if (m_textBlocks.empty() || text.size() > m_nTextFree)
    {
        // A longer text gets a block of exactly its size, which leaves 0 bytes free.
        const std::size_t nSize = std::max(TEXT_BLOCK_SIZE, text.size());
        m_textBlocks.push_back({std::make_unique_for_overwrite<char[]>(nSize), nSize});
        m_nTextFree = nSize;
    }
    const CTextBlock& block = m_textBlocks.back();
    // With 65530 of 65536 bytes free, the text goes to offset 6.
    char* pText = block.pBytes.get() + (block.nSize - m_nTextFree);
    std::copy(text.begin(), text.end(), pText);
    m_nTextFree -= text.size();
    return {pText, text.size()};
}

std::vector<std::string> CLibrarySnapshot::CategoryPaths() const
{
    std::vector<std::string> paths;
    paths.reserve(m_categories.size());
    for (const CCategory& category : m_categories)
    {
        // Parents come first, so a parent's path is there to build on.
        const bool bHasParent = category.nParent >= 0 && static_cast<std::size_t>(category.nParent) < paths.size();
        std::string strPath = bHasParent ? paths[static_cast<std::size_t>(category.nParent)] : std::string("~\\");
        strPath.append(category.strName).push_back('\\');
        paths.push_back(std::move(strPath));
    }
    return paths;
}

int CLibrarySnapshot::Read(const CMatDatabase& database, CLibrarySnapshot& snapshot, std::string& strFailure)
{
    CSnapshotReading reading(database, snapshot);
    return reading.Finish(strFailure);
}
