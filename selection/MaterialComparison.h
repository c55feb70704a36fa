#pragma once

#include "database/MaterialProperty.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Threads: those of its library (see MatDatabase.h).

// One material of a comparison: its type, its category path and its
// stored (SI) values.
struct CComparedMaterial
{
    std::string strType;
    std::string strPath;
    CPropertyValues stored;
};

// Materials side by side, as the program's compare window and the tool
// show them: a column a material, a row a property, the values in a unit
// system as the property sheet shows them, and each value's difference to
// the first material's in per cent.
class CMaterialComparison
{
public:
    static constexpr std::size_t MIN_MATERIALS = 2;
    static constexpr std::size_t MAX_MATERIALS = 8;
    // The properties in the order of the property sheet's pages.
    static const std::array<std::size_t, PROPERTY_COUNT>& Rows();

    CMaterialComparison(std::vector<CComparedMaterial> materials, int nSystem);

    const std::vector<CComparedMaterial>& Materials() const { return m_materials; }
    int System() const { return m_nSystem; }
    // The unit system's label of the property: "(Pa)"; "" for Poisson's ratio.
    const std::string& UnitLabel(std::size_t nProperty) const { return m_labels[nProperty]; }
    // A value in the unit system's unit; 0 when unset.
    double Shown(std::size_t nMaterial, std::size_t nProperty) const;
    // "7850"; "" when unset.
    std::string ValueText(std::size_t nMaterial, std::size_t nProperty) const;
    // The difference to the first material's value in per cent; false when
    // either value is unset or for the first material.
    bool Difference(std::size_t nMaterial, std::size_t nProperty, double& dPercent) const;
    // "+1.9 %", "-100.0 %"; "" without a difference.
    std::string DifferenceText(std::size_t nMaterial, std::size_t nProperty) const;
    // The value and its difference: "8000 (+1.9 %)".
    std::string CellText(std::size_t nMaterial, std::size_t nProperty) const;

private:
    std::vector<CComparedMaterial> m_materials;
    int m_nSystem;
    std::vector<CPropertyValues> m_shown;
    std::array<std::string, PROPERTY_COUNT> m_labels;
};
