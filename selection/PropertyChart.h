#pragma once

#include "database/MaterialProperty.h"

#include <cstddef>
#include <string>
#include <vector>

class CMatCategory;
class CMaterial;

// One axis of a property chart: the property, its unit label in the
// chosen unit system, and the range and ticks the points are drawn in.
struct CChartAxis
{
    std::size_t nProperty = PROP_MASS_DENSITY;
    bool bLog = true;
    std::string strLabel;  // "(kg)/(m)(m)(m)"; empty for Poisson's ratio
    double dMin = 1.0;
    double dMax = 10.0;
    std::vector<double> ticks;

    // "mass density (kg)/(m)(m)(m)"
    std::string Title() const;
    // Where a value lies along the axis: 0 at dMin, 1 at dMax.
    double Fraction(double dValue) const;
};

// One material of a chart, its values in the chosen unit system.
struct CChartPoint
{
    double dX;
    double dY;
    const CMaterial* pEntry;
    std::size_t nGroup;  // its category's place in CPropertyChart::Groups
};

// A chart of two properties of a list of materials, as the program's chart
// window and the tool draw it: one point a material, coloured by category.
// Materials with an unset value (0.0) on either axis are left out and
// counted, as are those a logarithmic axis cannot show (below 0).
class CPropertyChart
{
public:
    CPropertyChart(std::size_t nX, std::size_t nY, int nSystem, bool bLog);

    // Reads the values of the materials' records (each once, in file order)
    // and makes the points and axes. 0 when they cannot be read.
    int Build(const std::vector<const CMaterial*>& entries, const char* pszDataFile);
    const std::string& GetFailure() const { return m_strFailure; }

    // The same materials on a linear or logarithmic scale again, without reading.
    void SetLogarithmic(bool bLog);

    const CChartAxis& X() const { return m_x; }
    const CChartAxis& Y() const { return m_y; }
    const std::vector<CChartPoint>& Points() const { return m_points; }
    // The categories of the points, in the order they first appear.
    const std::vector<const CMatCategory*>& Groups() const { return m_groups; }
    std::size_t LeftOutUnset() const { return m_nUnset; }
    std::size_t LeftOutNotPositive() const { return m_nNotPositive; }
    // "modulus of elasticity against mass density"
    std::string Title() const;
    // "3 materials without a value on an axis left out", or "".
    std::string LeftOutText() const;

private:
    struct CMaterialValues
    {
        const CMaterial* pEntry;
        double dX;
        double dY;
    };
    void MakePoints();
    static void FitAxis(CChartAxis& axis, const std::vector<double>& values);

    CChartAxis m_x;
    CChartAxis m_y;
    int m_nSystem;
    std::vector<CMaterialValues> m_values;  // every material given, in order
    std::vector<CChartPoint> m_points;
    std::vector<const CMatCategory*> m_groups;
    std::size_t m_nUnset = 0;
    std::size_t m_nNotPositive = 0;
    std::string m_strFailure;
};
