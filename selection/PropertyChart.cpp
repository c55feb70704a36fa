#include "selection/PropertyChart.h"

#include "database/MatData.h"
#include "database/Material.h"
#include "database/RecordValueReader.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
constexpr int LINEAR_TICKS = 6;

// 1, 2 or 5 times a power of ten, at least the raw step.
double NiceStep(double dRaw)
{
    const double dPower = std::pow(10.0, std::floor(std::log10(dRaw)));
    for (const double dFactor : {1.0, 2.0, 5.0})
        if (dFactor * dPower >= dRaw)
            return dFactor * dPower;
    return 10.0 * dPower;
}
}  // namespace

std::string CChartAxis::Title() const
{
    std::string strTitle = MATERIAL_PROPERTIES[nProperty].pszTitle;
    if (!strLabel.empty())
        strTitle += " " + strLabel;
    return strTitle;
}

double CChartAxis::Fraction(double dValue) const
{
    if (bLog)
        return (std::log10(dValue) - std::log10(dMin)) / (std::log10(dMax) - std::log10(dMin));
    return (dValue - dMin) / (dMax - dMin);
}

CPropertyChart::CPropertyChart(std::size_t nX, std::size_t nY, int nSystem, bool bLog) : m_nSystem(nSystem)
{
    m_x.nProperty = std::min(nX, PROPERTY_COUNT - 1);
    m_y.nProperty = std::min(nY, PROPERTY_COUNT - 1);
    m_x.bLog = m_y.bLog = bLog;
}

int CPropertyChart::Build(const std::vector<const CMaterial*>& entries, const char* pszDataFile)
{
    CRecordValueReader reader;
    for (const CMaterial* pEntry : entries)
        reader.Add(pEntry->GetShared());
    std::unordered_map<const CMatData*, CPropertyValues> stored;
    if (!reader.Read(pszDataFile, [&](const CMatData& record, const CPropertyValues& values) {
            stored.emplace(&record, values);
        }))
    {
        m_strFailure = reader.GetFailure();
        return 0;
    }

    CUnitSystemSet systems;
    CUnitSystem* pTo = systems.Get(m_nSystem) ? systems.Get(m_nSystem) : systems.Get(0);
    const auto shown = [&](const CChartAxis& axis, double dStored) {
        const int nSlot = MATERIAL_PROPERTIES[axis.nProperty].nSlot;
        return nSlot == NO_QUANTITY ? dStored : ConvertQuantityValue(systems.Get(0), pTo, nSlot, dStored, nullptr);
    };
    for (CChartAxis* pAxis : {&m_x, &m_y})
    {
        const int nSlot = MATERIAL_PROPERTIES[pAxis->nProperty].nSlot;
        const char* pszLabel = nSlot == NO_QUANTITY ? nullptr : GetQuantityLabel(pTo, nSlot);
        pAxis->strLabel = pszLabel ? pszLabel : "";
    }
    m_values.clear();
    for (const CMaterial* pEntry : entries)
    {
        const auto found = stored.find(pEntry->GetShared());
        const CPropertyValues values = found != stored.end() ? found->second : CPropertyValues{};
        m_values.push_back({pEntry, shown(m_x, values[m_x.nProperty]), shown(m_y, values[m_y.nProperty])});
    }
    MakePoints();
    return 1;
}

void CPropertyChart::SetLogarithmic(bool bLog)
{
    m_x.bLog = m_y.bLog = bLog;
    MakePoints();
}

void CPropertyChart::MakePoints()
{
    m_points.clear();
    m_groups.clear();
    m_nUnset = m_nNotPositive = 0;
    std::unordered_map<const CMatCategory*, std::size_t> groupOf;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const CMaterialValues& material : m_values)
    {
        if (material.dX == 0.0 || material.dY == 0.0 || !std::isfinite(material.dX) || !std::isfinite(material.dY))
        {
            ++m_nUnset;
            continue;
        }
        if (m_x.bLog && (material.dX < 0.0 || material.dY < 0.0))
        {
            ++m_nNotPositive;
            continue;
        }
        const auto group = groupOf.emplace(material.pEntry->GetCategory(), m_groups.size());
        if (group.second)
            m_groups.push_back(material.pEntry->GetCategory());
        m_points.push_back({material.dX, material.dY, material.pEntry, group.first->second});
        xs.push_back(material.dX);
        ys.push_back(material.dY);
    }
    FitAxis(m_x, xs);
    FitAxis(m_y, ys);
}

void CPropertyChart::FitAxis(CChartAxis& axis, const std::vector<double>& values)
{
    axis.ticks.clear();
    double dLow = values.empty() ? 1.0 : *std::min_element(values.begin(), values.end());
    double dHigh = values.empty() ? 10.0 : *std::max_element(values.begin(), values.end());
    if (axis.bLog)
    {
        // Whole decades around the points, at least one.
        int nLow = static_cast<int>(std::floor(std::log10(dLow)));
        int nHigh = static_cast<int>(std::ceil(std::log10(dHigh)));
        if (nHigh <= nLow)
            nHigh = nLow + 1;
        axis.dMin = std::pow(10.0, nLow);
        axis.dMax = std::pow(10.0, nHigh);
        const int nStep = std::max(1, (nHigh - nLow + 9) / 10);
        for (int n = nLow; n <= nHigh; n += nStep)
            axis.ticks.push_back(std::pow(10.0, n));
        return;
    }
    // From 0 (or below it) to a round number above the highest point.
    dLow = std::min(dLow, 0.0);
    dHigh = std::max(dHigh, 0.0);
    if (dHigh == dLow)
        dHigh = dLow + 1.0;
    const double dStep = NiceStep((dHigh - dLow) / (LINEAR_TICKS - 1));
    axis.dMin = std::floor(dLow / dStep) * dStep;
    axis.dMax = std::ceil(dHigh / dStep) * dStep;
    const auto nTicks = static_cast<int>(std::lround((axis.dMax - axis.dMin) / dStep));
    for (int i = 0; i <= nTicks; ++i)
        axis.ticks.push_back(axis.dMin + i * dStep);
}

std::string CPropertyChart::Title() const
{
    return std::string(MATERIAL_PROPERTIES[m_y.nProperty].pszTitle) + " against " +
           MATERIAL_PROPERTIES[m_x.nProperty].pszTitle;
}

std::string CPropertyChart::LeftOutText() const
{
    std::string strText;
    const auto materials = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " material" : " materials"); };
    if (m_nUnset > 0)
        strText = materials(m_nUnset) + " without a value on an axis left out";
    if (m_nNotPositive > 0)
        strText += (strText.empty() ? "" : "; ") + materials(m_nNotPositive) +
                   " below 0 left out of the logarithmic axes";
    return strText;
}
