/*
 * Converts the stored values to the chosen unit system once, in the constructor, and builds the
 * cell texts from them on request. Percentages come from the stored values instead, so they are
 * the same in every unit system. A stored 0 counts as unset throughout. Material and property
 * indices are not checked.
 */
#include "selection/MaterialComparison.h"

#include "units/NumberText.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <cmath>
#include <cstdio>

// Gives property indices by row; the other methods take such an index, not a row number.
const std::array<std::size_t, PROPERTY_COUNT>& CMaterialComparison::Rows()
{
    static constexpr std::array<std::size_t, PROPERTY_COUNT> ROWS = {
        PROP_ELASTIC_MODULUS, PROP_POISSON_RATIO,     PROP_MASS_DENSITY,      PROP_THERMAL_EXPANSION,
        PROP_TENSILE_YIELD,   PROP_COMPRESSIVE_YIELD, PROP_TENSILE_ULTIMATE, PROP_COMPRESSIVE_ULTIMATE};
    return ROWS;
}

// A system outside 0 to 4 becomes 0, the one the stored values are converted from.
CMaterialComparison::CMaterialComparison(std::vector<CComparedMaterial> materials, int nSystem)
    : m_materials(std::move(materials)), m_nSystem(nSystem >= 0 && nSystem <= 4 ? nSystem : 0)
{
    CUnitSystemSet systems;
    CUnitSystem* pTo = systems.Get(m_nSystem);
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        const int nSlot = MATERIAL_PROPERTIES[i].nSlot;
        const char* pszLabel = nSlot == NO_QUANTITY ? nullptr : GetQuantityLabel(pTo, nSlot);
        // A std::string must not be assigned a null pointer, so a missing label becomes empty.
        m_labels[i] = pszLabel != nullptr ? pszLabel : "";
    }
    for (const CComparedMaterial& material : m_materials)
    {
        // Starting from a copy lets properties without a quantity keep their stored value.
        CPropertyValues shown = material.stored;
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            const int nSlot = MATERIAL_PROPERTIES[i].nSlot;
            if (nSlot != NO_QUANTITY)
                shown[i] = ConvertQuantityValue(systems.Get(0), pTo, nSlot, material.stored[i], nullptr);
        }
        m_shown.push_back(shown);
    }
}

double CMaterialComparison::Shown(std::size_t nMaterial, std::size_t nProperty) const
{
    return m_shown[nMaterial][nProperty];
}

std::string CMaterialComparison::ValueText(std::size_t nMaterial, std::size_t nProperty) const
{
    // Unset values show empty, as in the list.
    if (m_materials[nMaterial].stored[nProperty] == 0.0)
        return {};
    return FloatText(static_cast<float>(Shown(nMaterial, nProperty)));
}

bool CMaterialComparison::Difference(std::size_t nMaterial, std::size_t nProperty, double& dPercent) const
{
    if (nMaterial == 0)
        return false;
    const double dFirst = m_materials[0].stored[nProperty];
    const double dValue = m_materials[nMaterial].stored[nProperty];
    // A first value of 0 would be divided by below. On false, dPercent is left as it was.
    if (dFirst == 0.0 || dValue == 0.0 || !std::isfinite(dFirst) || !std::isfinite(dValue))
        return false;
    // Dividing by the magnitude keeps the sign true for negative values: -200 to -100 gives +50.
    dPercent = (dValue - dFirst) / std::fabs(dFirst) * 100.0;
    return true;
}

std::string CMaterialComparison::DifferenceText(std::size_t nMaterial, std::size_t nProperty) const
{
    double dPercent = 0.0;
    if (!Difference(nMaterial, nProperty, dPercent))
        return {};
    // Such a value would round to zero yet still print a sign: -0.04 as "-0.0 %".
    if (std::fabs(dPercent) < 0.05)
        return "0.0 %";
    char szText[32];
    std::snprintf(szText, sizeof szText, "%+.1f %%", dPercent);
    return szText;
}

std::string CMaterialComparison::CellText(std::size_t nMaterial, std::size_t nProperty) const
{
    const std::string strValue = ValueText(nMaterial, nProperty);
    const std::string strDifference = DifferenceText(nMaterial, nProperty);
    // The first material has no difference, so its cells hold the value alone; an unset value
    // leaves both texts empty.
    return strDifference.empty() ? strValue : strValue + " (" + strDifference + ")";
}
