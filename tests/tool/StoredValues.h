#pragma once

#include "database/BinaryFile.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

// The eight property values of a material: (data row, value).
using Values = std::array<std::pair<int, double>, 8>;

// Writes values into a material's record with a stamped write, as the
// program's property sheet does.
inline void SetStoredValues(CMatDatabase& database, CMaterial* pEntry, const Values& values,
                            const char* pszCheckIn = nullptr)
{
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(pEntry->LoadData(file));
    for (const auto& [nRow, dValue] : values)
        pEntry->SetValue(nRow, dValue);
    file.Close();
    ASSERT_TRUE(database.WriteMaterialData(pEntry, pszCheckIn));
}
