#pragma once

// Threads: the library's thread; reading many records uses threads of its own inside one call.

// The eight property values of a material type as the commands see them:
// their keys, rows and quantity slots, read from the data file and
// converted between the storage system and a chosen unit system.

#include "database/MaterialProperty.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

class CBinaryFile;
class CMatData;
class CMatDataList;
class CUnitSystem;
class CUnitSystemSet;

inline constexpr int STORAGE_SYSTEM = 0;

// The engine's table of the eight properties, under the names the commands use.
using CProperty = CMaterialProperty;
inline constexpr const std::array<CProperty, PROPERTY_COUNT>& PROPERTIES = MATERIAL_PROPERTIES;

using CValues = std::array<double, PROPERTY_COUNT>;
using CLabels = std::array<std::string, PROPERTY_COUNT>;

// The stored values of a shared record, read through its newest member from
// an open data file. Throws CCommandError when the record cannot be read.
CValues LoadRecordValues(CBinaryFile& dataFile, const char* pszDataFile, const CMatData& record);

// The stored values of every shared record of a list whose record lies in
// the data file, read in the order of the file in large runs of records.
// Records that cannot be read this way are left out; LoadRecordValues
// reads or refuses them one by one.
void LoadAllRecordValues(CBinaryFile& dataFile, const CMatDataList& records,
                         std::unordered_map<const CMatData*, CValues>& values);

// The CSV header of a value column: its key, and its unit in brackets when
// it has one ("elastic_modulus [(Pa)]").
std::string ValueColumnHeader(std::size_t nProperty, const std::string& strLabel);

// Converts the eight values between two of the five unit systems as the
// property sheet does; Poisson's ratio passes unchanged.
class CValueConverter
{
public:
    // Both systems must be 0 to 4.
    CValueConverter(int nFromSystem, int nToSystem);
    ~CValueConverter();
    CValueConverter(const CValueConverter&) = delete;
    CValueConverter& operator=(const CValueConverter&) = delete;

    CValues Convert(const CValues& values) const;
    // The unit labels of the target system; empty for Poisson's ratio.
    const CLabels& Labels() const { return m_labels; }
    const std::string& TargetName() const { return m_strTargetName; }

private:
    std::unique_ptr<CUnitSystemSet> m_pSystems;
    const CUnitSystem* m_pFrom = nullptr;
    const CUnitSystem* m_pTo = nullptr;
    CLabels m_labels;
    std::string m_strTargetName;
};
