/*
 * Turns a list of materials into the points, colour groups and two axes of a chart. Build stores
 * the two SI values of each material, from the data file or from a map, and MakePoints derives the
 * rest from them. Since those values are kept, SetLogarithmic can run MakePoints again without
 * reading. The order inside MakePoints matters: materials that cannot be shown go first, units are
 * chosen for those left, the points are converted, and the ranges are fitted to the converted
 * values.
 */
#include "selection/PropertyChart.h"

#include "database/MatData.h"
#include "database/Material.h"
#include "database/RecordValueReader.h"
#include "selection/ChartColours.h"
#include "units/NumberText.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

std::string CChartAxis::Title() const
{
    std::string strTitle = MATERIAL_PROPERTIES[nProperty].pszTitle;
    if (!unit.strText.empty())
        strTitle += " (" + unit.strText + ")";
    return strTitle;
}

double CChartAxis::Fraction(double dValue) const
{
    // On an axis from 1 to 1000 the value 10 lies at 1/3 when logarithmic, but at 9/999, about
    // 0.009, when linear. Values outside the range give results below 0 or above 1. dMin and dMax
    // must differ, and a logarithmic axis needs them and the value above 0.
    if (bLog)
        return (std::log10(dValue) - std::log10(dMin)) / (std::log10(dMax) - std::log10(dMin));
    return (dValue - dMin) / (dMax - dMin);
}

std::string CChartAxis::ValueText(double dValue) const
{
    constexpr int VALUE_DIGITS = 4;
    return SignificantText(dValue, VALUE_DIGITS) + (unit.strText.empty() ? "" : " " + unit.strText);
}

std::vector<CAxisTick> CChartAxis::Ticks(double dLength, double dLabelSpacing) const
{
    return CAxisScale::Ticks(dMin, dMax, bLog, dLength, dLabelSpacing);
}

CPropertyChart::CPropertyChart(std::size_t nX, std::size_t nY, int nSystem, bool bLog)
    : m_nSystem(nSystem >= 0 && nSystem <= 4 ? nSystem : 0)
{
    // An index past the end becomes the last property, as it is used unchecked on the property
    // table and the values.
    m_x.nProperty = std::min(nX, PROPERTY_COUNT - 1);
    m_y.nProperty = std::min(nY, PROPERTY_COUNT - 1);
    m_x.bLog = m_y.bLog = bLog;
    // A first unit only; MakePoints replaces it with one chosen for the range of the values.
    m_x.unit = CAxisUnit::ForIndex(m_x.nProperty, m_nSystem);
    m_y.unit = CAxisUnit::ForIndex(m_y.nProperty, m_nSystem);
}

int CPropertyChart::Build(const std::vector<const CMaterial*>& entries, const char* pszDataFile)
{
    CRecordValueReader reader;
    for (const CMaterial* pEntry : entries)
        reader.Add(pEntry->GetShared());
    CRecordValues stored;
    // The values go into a local map, so a failed read leaves the points and axes of the last
    // build in place.
    if (!reader.Read(pszDataFile, [&](const CMatData& record, const CPropertyValues& values) {
            stored.emplace(&record, values);
        }))
    {
        m_strFailure = reader.GetFailure();
        return 0;
    }
    Build(entries, stored);
    return 1;
}

void CPropertyChart::Build(const std::vector<const CMaterial*>& entries, const CRecordValues& stored)
{
    m_values.clear();
    for (const CMaterial* pEntry : entries)
    {
        const auto found = stored.find(pEntry->GetShared());
        // A record without stored values counts as all 0, which MakePoints then leaves out as
        // unset.
        const CPropertyValues values = found != stored.end() ? found->second : CPropertyValues{};
        m_values.push_back({pEntry, values[m_x.nProperty], values[m_y.nProperty]});
    }
    MakePoints();
}

void CPropertyChart::SetLogarithmic(bool bLog)
{
    m_x.bLog = m_y.bLog = bLog;
    MakePoints();
}

void CPropertyChart::MakePoints()
{
    // Everything derived is emptied first, because this runs again on the same materials with each
    // change of scale.
    m_points.clear();
    m_groups.clear();
    m_leftOut.clear();
    m_nUnset = m_nNotPositive = 0;
    std::vector<const CMaterialValues*> shown;
    for (const CMaterialValues& material : m_values)
    {
        // Tested before the sign, so a material with 0 on one axis and a negative value on the
        // other counts once, as unset. Negative values stay on linear axes. Reading m_x.bLog alone
        // is enough, as both axes are set together.
        if (material.dX == 0.0 || material.dY == 0.0 || !std::isfinite(material.dX) || !std::isfinite(material.dY))
        {
            ++m_nUnset;
            m_leftOut.push_back({material.pEntry, CLeftOutMaterial::Reason::NoValue});
        }
        else if (m_x.bLog && (material.dX < 0.0 || material.dY < 0.0))
        {
            ++m_nNotPositive;
            m_leftOut.push_back({material.pEntry, CLeftOutMaterial::Reason::NotPositive});
        }
        else
            shown.push_back(&material);
    }

    // Each axis in a unit that suits the values it shows.
    for (CChartAxis* pAxis : {&m_x, &m_y})
    {
        const bool bX = pAxis == &m_x;
        // The range is taken over magnitudes, so -5 and 2 give 2 to 5. A dLow of 0 means no value
        // yet, which is unambiguous because values of 0 were left out above. With nothing to show,
        // both stay 0.
        double dLow = 0.0;
        double dHigh = 0.0;
        for (const CMaterialValues* pMaterial : shown)
        {
            const double dValue = std::fabs(bX ? pMaterial->dX : pMaterial->dY);
            dLow = dLow == 0.0 ? dValue : std::min(dLow, dValue);
            dHigh = std::max(dHigh, dValue);
        }
        pAxis->unit = CAxisUnit::ForRange(pAxis->nProperty, m_nSystem, dLow, dHigh, pAxis->bLog);
    }

    CChartColours colours;
    std::unordered_map<const CMatCategory*, std::size_t> groupOf;
    std::vector<double> xs;
    std::vector<double> ys;
    m_points.reserve(shown.size());
    for (const CMaterialValues* pMaterial : shown)
    {
        const CMatCategory* pCategory = pMaterial->pEntry->GetCategory();
        // The number offered is the place the next group would take. A new category gets it and is
        // then appended there; a known one keeps its own. Categories A, B, A give 0, 1, 0.
        // Materials without a category share one group with colour 0.
        const auto group = groupOf.emplace(pCategory, m_groups.size());
        if (group.second)
            m_groups.push_back({pCategory, pCategory != nullptr ? colours.OfCategory(*pCategory) : 0});
        const double dX = m_x.unit.FromSi(pMaterial->dX);
        const double dY = m_y.unit.FromSi(pMaterial->dY);
        m_points.push_back({dX, dY, pMaterial->pEntry, group.first->second});
        xs.push_back(dX);
        ys.push_back(dY);
    }
    // Fitted to the converted values, so dMin and dMax are in the axis's unit, as Fraction and
    // Ticks expect.
    CAxisScale::Fit(xs, m_x.bLog, m_x.dMin, m_x.dMax);
    CAxisScale::Fit(ys, m_y.bLog, m_y.dMin, m_y.dMax);
}

std::string CPropertyChart::Title() const
{
    return std::string(MATERIAL_PROPERTIES[m_y.nProperty].pszTitle) + " against " +
           MATERIAL_PROPERTIES[m_x.nProperty].pszTitle;
}

const char* CPropertyChart::ReasonText(CLeftOutMaterial::Reason reason)
{
    return reason == CLeftOutMaterial::Reason::NoValue ? "no value on an axis" : "not above 0 on a logarithmic axis";
}

std::string CPropertyChart::LeftOutText() const
{
    std::string strText;
    const auto materials = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " material" : " materials"); };
    // With both counts set the parts are joined: "1 material without a value on an axis left out;
    // 2 materials below 0 left out of the logarithmic axes".
    if (m_nUnset > 0)
        strText = materials(m_nUnset) + " without a value on an axis left out";
    if (m_nNotPositive > 0)
        strText += (strText.empty() ? "" : "; ") + materials(m_nNotPositive) +
                   " below 0 left out of the logarithmic axes";
    return strText;
}
