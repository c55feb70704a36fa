#include "tool/MaterialValues.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/Material.h"
#include "tool/CommandError.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

const std::array<CProperty, PROPERTY_COUNT> PROPERTIES = {{
    {"elastic_modulus", "modulus of elasticity", ROW_ELASTIC_MODULUS, QUANTITY_STRESS},
    {"thermal_expansion", "thermal expansion", ROW_THERMAL_EXPANSION, QUANTITY_THERMAL_EXPANSION},
    {"poisson_ratio", "Poisson's ratio", ROW_POISSON_RATIO, NO_QUANTITY},
    {"tensile_yield", "tensile yield", ROW_TENSILE_YIELD, QUANTITY_STRESS},
    {"compressive_yield", "compressive yield", ROW_COMPRESSIVE_YIELD, QUANTITY_STRESS},
    {"tensile_ultimate", "tensile ultimate", ROW_TENSILE_ULTIMATE, QUANTITY_STRESS},
    {"compressive_ultimate", "compressive ultimate", ROW_COMPRESSIVE_ULTIMATE, QUANTITY_STRESS},
    {"mass_density", "mass density", ROW_MASS_DENSITY, QUANTITY_DENSITY},
}};

CValues LoadRecordValues(CBinaryFile& dataFile, const char* pszDataFile, const CMatData& record)
{
    CMaterial* pEntry = record.GetFirst();
    if (pEntry == nullptr || !pEntry->LoadData(dataFile))
        throw CCommandError(std::string(pszDataFile) + ": the record of \"" + record.GetType() +
                            "\" at offset " + std::to_string(pEntry ? pEntry->m_nOffset : -1) +
                            " cannot be read");
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = pEntry->GetValue(PROPERTIES[i].nRow);
    pEntry->FreeData();
    return values;
}

std::string ValueColumnHeader(std::size_t nProperty, const std::string& strLabel)
{
    std::string strHeader = PROPERTIES[nProperty].pszKey;
    if (!strLabel.empty())
        strHeader += " [" + strLabel + "]";
    return strHeader;
}

CValueConverter::CValueConverter(int nFromSystem, int nToSystem)
    : m_pSystems(std::make_unique<CUnitSystemSet>())
{
    m_pFrom = m_pSystems->Get(nFromSystem);
    CUnitSystem* pTo = m_pSystems->Get(nToSystem);
    m_pTo = pTo;
    m_strTargetName = pTo ? pTo->m_szName : "";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        if (PROPERTIES[i].nSlot == NO_QUANTITY)
            continue;
        const char* pszLabel = GetQuantityLabel(pTo, PROPERTIES[i].nSlot);
        m_labels[i] = pszLabel ? pszLabel : "";
    }
}

CValueConverter::~CValueConverter() = default;

CValues CValueConverter::Convert(const CValues& values) const
{
    CValues converted = values;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        if (PROPERTIES[i].nSlot != NO_QUANTITY)
            converted[i] =
                ConvertQuantityValue(m_pFrom, m_pTo, PROPERTIES[i].nSlot, values[i], nullptr);
    }
    return converted;
}
