#pragma once

#include "database/BinaryFile.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Everything a user sees of a library, entry by entry in traversal order:
// where it is, what it is called and its eight values as stored.
struct CEntryContent
{
    std::string path;
    std::string type;
    std::string description;
    std::array<double, 8> values{};
    bool bReadable = true;

    bool operator==(const CEntryContent&) const = default;
};

using CLibraryContent = std::vector<CEntryContent>;

inline constexpr std::array<int, 8> PROPERTY_ROWS = {
    ROW_ELASTIC_MODULUS, ROW_THERMAL_EXPANSION, ROW_POISSON_RATIO,      ROW_TENSILE_YIELD,
    ROW_COMPRESSIVE_YIELD, ROW_TENSILE_ULTIMATE, ROW_COMPRESSIVE_ULTIMATE, ROW_MASS_DENSITY};

inline std::ostream& operator<<(std::ostream& out, const CEntryContent& entry)
{
    out << entry.path << entry.type << " [" << entry.description << "]";
    for (double dValue : entry.values)
        out << ' ' << dValue;
    return out << (entry.bReadable ? "" : " unreadable");
}

inline CLibraryContent ContentOf(CMatDatabase& db)
{
    CLibraryContent content;
    CBinaryFile file(db.GetFileSystem(), db.GetDataFile(), CBinaryFile::Mode::Read);
    WalkCategories(db.GetRoot(), [&](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
        {
            CEntryContent entry{pEntry->GetPath(), pEntry->GetType(), pEntry->GetDescription()};
            const bool bLoaded = pEntry->HasData() != nullptr;
            entry.bReadable = static_cast<bool>(pEntry->LoadData(file));
            for (std::size_t i = 0; i < PROPERTY_ROWS.size(); ++i)
                entry.values[i] = pEntry->GetValue(PROPERTY_ROWS[i]);
            if (!bLoaded)
                pEntry->FreeData();
            content.push_back(entry);
        }
        return true;
    });
    return content;
}

// The content of the library on disk, opened as the program opens it (which
// also completes or discards an interrupted compaction); empty when it does
// not open.
inline CLibraryContent ContentOnDisk(const std::string& base, CFileSystem& fileSystem,
                                     CMatDatabase::OpenMode mode = CMatDatabase::OpenMode::Upgrade)
{
    CMatDatabase db(base.c_str(), fileSystem);
    db.SetRecoveryAllowed(mode == CMatDatabase::OpenMode::Upgrade);
    if (!db.Open(base.c_str(), mode))
        return {};
    return ContentOf(db);
}

inline CLibraryContent ContentOnDisk(const std::string& base,
                                     CMatDatabase::OpenMode mode = CMatDatabase::OpenMode::Upgrade)
{
    return ContentOnDisk(base, CFileSystem::Current(), mode);
}
