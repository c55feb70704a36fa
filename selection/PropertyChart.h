#pragma once

#include "database/MaterialProperty.h"
#include "selection/AxisScale.h"
#include "selection/AxisUnit.h"
#include "selection/RecordValues.h"

#include <cstddef>
#include <string>
#include <vector>

class CMatCategory;
class CMaterial;

// Threads: those of its library (see MatDatabase.h).

// One axis of a property chart: the property, the unit it is shown in
// (chosen for the range of the values and the unit system), and the range
// the points are drawn in, in that unit.
struct CChartAxis
{
    std::size_t nProperty = PROP_MASS_DENSITY;
    bool bLog = true;
    CAxisUnit unit;
    double dMin = 1.0;
    double dMax = 10.0;

    // "mass density (Mg/m³)"; "Poisson's ratio" without a unit.
    std::string Title() const;
    // Where a value lies along the axis: 0 at dMin, 1 at dMax.
    double Fraction(double dValue) const;
    // A value in the axis's unit as the chart shows it: "7.85 Mg/m³".
    std::string ValueText(double dValue) const;
    // The axis's ticks when it is drawn dLength long (see CAxisScale::Ticks).
    std::vector<CAxisTick> Ticks(double dLength, double dLabelSpacing) const;
};

// One material of a chart, its values in the axes' units.
struct CChartPoint
{
    double dX;
    double dY;
    const CMaterial* pEntry;
    std::size_t nGroup;  // its category's place in CPropertyChart::Groups
};

// A category of a chart's points and its colour (see CChartColours).
struct CChartGroup
{
    const CMatCategory* pCategory;
    std::size_t nColour;
};

// A material a chart leaves out, and why.
struct CLeftOutMaterial
{
    enum class Reason
    {
        NoValue,      // unset (0) on an axis
        NotPositive,  // below 0 on a logarithmic axis
    };
    const CMaterial* pEntry;
    Reason reason;
};

// A chart of two properties of a list of materials, as the program's chart
// window and the tool draw it: one point a material, coloured by category.
// Materials with an unset value (0.0) on either axis are left out and named,
// as are those a logarithmic axis cannot show (below 0).
class CPropertyChart
{
public:
    CPropertyChart(std::size_t nX, std::size_t nY, int nSystem, bool bLog);

    // Reads the values of the materials' records (each once, in file order)
    // and makes the points and axes. 0 when they cannot be read.
    int Build(const std::vector<const CMaterial*>& entries, const char* pszDataFile);
    // The same from records whose values were read before; a record
    // missing from them is unset.
    void Build(const std::vector<const CMaterial*>& entries, const CRecordValues& stored);
    const std::string& GetFailure() const { return m_strFailure; }

    // The same materials on a linear or logarithmic scale again, without reading.
    void SetLogarithmic(bool bLog);

    const CChartAxis& X() const { return m_x; }
    const CChartAxis& Y() const { return m_y; }
    int System() const { return m_nSystem; }
    const std::vector<CChartPoint>& Points() const { return m_points; }
    // The categories of the points, in the order they first appear.
    const std::vector<CChartGroup>& Groups() const { return m_groups; }
    // The materials left out, in the order they were given.
    const std::vector<CLeftOutMaterial>& LeftOut() const { return m_leftOut; }
    std::size_t LeftOutUnset() const { return m_nUnset; }
    std::size_t LeftOutNotPositive() const { return m_nNotPositive; }
    // "modulus of elasticity against mass density"
    std::string Title() const;
    // "3 materials without a value on an axis left out", or "".
    std::string LeftOutText() const;
    // "no value on an axis", "not above 0 on a logarithmic axis"
    static const char* ReasonText(CLeftOutMaterial::Reason reason);

private:
    struct CMaterialValues
    {
        const CMaterial* pEntry;
        double dX;  // SI
        double dY;
    };
    void MakePoints();

    CChartAxis m_x;
    CChartAxis m_y;
    int m_nSystem;
    std::vector<CMaterialValues> m_values;  // every material given, in order
    std::vector<CChartPoint> m_points;
    std::vector<CChartGroup> m_groups;
    std::vector<CLeftOutMaterial> m_leftOut;
    std::size_t m_nUnset = 0;
    std::size_t m_nNotPositive = 0;
    std::string m_strFailure;
};
