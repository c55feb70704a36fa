/*
 * Treats a material index as a straight line on a logarithmic chart: the logarithm of a product of
 * powers is a sum, so log10 of the index is linear in log10 x and log10 y. SetChart works out the
 * two powers and the offset, LogValueAt evaluates the sum, and the best value, the candidates and
 * the line's ends all rest on these coefficients. The line's position is held only as the index's
 * value, where 0 means none, so it survives a change of chart. Fits should have accepted an index
 * and chart before a line is made of them.
 */
#include "selection/GuideLine.h"

#include "selection/AxisUnit.h"
#include "selection/PropertyChart.h"
#include "units/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
// "On" the line allows for the last bits of the logarithms.
constexpr double ON_LINE = 1e-9;
constexpr int LABEL_DIGITS = 4;

std::string PropertyName(std::size_t nProperty)
{
    return std::string(MATERIAL_PROPERTIES[nProperty].pszTitle) + " (" + CMaterialIndex::ShortName(nProperty) + ")";
}
}  // namespace

bool CGuideLine::Fits(const CMaterialIndex& index, const CPropertyChart& chart, std::string& strError)
{
    if (!chart.X().bLog || !chart.Y().bLog)
    {
        strError = "a guide line needs logarithmic axes";
        return false;
    }
    if (chart.X().nProperty == chart.Y().nProperty)
    {
        strError = "a guide line needs two different properties on the axes";
        return false;
    }
    // Each factor must be on an axis, but an axis need not be used: an index of one property alone
    // fits and gives a vertical or horizontal line.
    for (const CMaterialIndex::CFactor& factor : index.Factors())
    {
        if (factor.nProperty != chart.X().nProperty && factor.nProperty != chart.Y().nProperty)
        {
            strError = "\"" + index.Text() + "\" uses " + PropertyName(factor.nProperty) +
                       ", which is on neither axis";
            return false;
        }
    }
    return true;
}

bool CGuideLine::ParseSpec(std::string_view text, CMaterialIndex& index, double& dValue, std::string& strError)
{
    const std::size_t nEquals = text.find('=');
    // Without an equals sign nEquals is npos, and substr then takes the whole text as the index.
    if (!CMaterialIndex::Parse(text.substr(0, nEquals), index, strError))
        return false;
    dValue = 0.0;
    if (nEquals == std::string_view::npos)
        return true;
    std::string_view value = text.substr(nEquals + 1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
        value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
    // from_chars skips no white space, hence the trimming above, and ignores the locale. The end
    // pointer must reach the end of the text, which refuses "2.4x"; the finite test refuses "inf",
    // which from_chars reads, and !(dValue > 0.0) also catches NaN.
    const auto result = std::from_chars(value.data(), value.data() + value.size(), dValue);
    if (value.empty() || result.ec != std::errc() || result.ptr != value.data() + value.size() || !(dValue > 0.0) ||
        !std::isfinite(dValue))
    {
        strError = "the value after = must be a number above 0, in the index's unit";
        dValue = 0.0;
        return false;
    }
    return true;
}

CGuideLine::CGuideLine(CMaterialIndex index, const CPropertyChart& chart) : m_index(std::move(index)), m_pChart(&chart)
{
    // SetChart must come first, as SetThroughBest needs the powers and the offset. On a chart
    // without points the value stays 0 and HasValue is false.
    SetChart(chart);
    SetThroughBest();
}

void CGuideLine::SetChart(const CPropertyChart& chart)
{
    m_pChart = &chart;
    const CChartAxis& x = chart.X();
    const CChartAxis& y = chart.Y();
    m_dPowerX = m_index.PowerOf(x.nProperty);
    m_dPowerY = m_index.PowerOf(y.nProperty);
    // An axis's unit and the index's unit of the same property differ by a factor.
    const double dToIndexX = x.unit.dFactor / CAxisUnit::ForIndex(x.nProperty, chart.System()).dFactor;
    const double dToIndexY = y.unit.dFactor / CAxisUnit::ForIndex(y.nProperty, chart.System()).dFactor;
    // Turns axis units into index units once for all points. With the axis in MPa, the index in
    // GPa and a power of 0.5, the factor is 0.001 and the offset 0.5 * -3 = -1.5.
    m_dOffset = m_dPowerX * std::log10(dToIndexX) + m_dPowerY * std::log10(dToIndexY);
}

// Both values must be above 0, as their logarithms are taken.
double CGuideLine::LogValueAt(double dX, double dY) const
{
    return m_dPowerX * std::log10(dX) + m_dPowerY * std::log10(dY) + m_dOffset;
}

double CGuideLine::ValueAt(double dX, double dY) const
{
    return std::pow(10.0, LogValueAt(dX, dY));
}

bool CGuideLine::SetThroughBest()
{
    double dBest = -std::numeric_limits<double>::infinity();
    for (const CChartPoint& point : m_pChart->Points())
        dBest = std::max(dBest, LogValueAt(point.dX, point.dY));
    // Still minus infinity when the chart has no points; the former value is then kept.
    if (!std::isfinite(dBest))
        return false;
    m_dValue = std::pow(10.0, dBest);
    return true;
}

void CGuideLine::MoveThrough(double dX, double dY)
{
    // A place at or below 0 has no logarithm, so the line stays where it was.
    if (dX > 0.0 && dY > 0.0)
        m_dValue = ValueAt(dX, dY);
}

double CGuideLine::Slope() const
{
    if (m_dPowerY == 0.0)
        return std::numeric_limits<double>::infinity();
    // From a X + b Y = c the slope is -a / b: powers of -1 on x and 0.5 on y give 2. The case of 0
    // is apart because the division could give a negative zero.
    return m_dPowerX == 0.0 ? 0.0 : -m_dPowerX / m_dPowerY;
}

// Works on the powers' whole-number fractions rather than on Slope, so that 2/3 comes out exact.
// Powers of -1 on x and 3/2 on y give (1 * 2) / (1 * 3).
std::string CGuideLine::SlopeText() const
{
    CMaterialIndex::CPower x;
    CMaterialIndex::CPower y;
    for (const CMaterialIndex::CFactor& factor : m_index.Factors())
    {
        if (factor.nProperty == m_pChart->X().nProperty)
            x = factor.power;
        else if (factor.nProperty == m_pChart->Y().nProperty)
            y = factor.power;
    }
    if (y.nNumerator == 0)
        return "vertical";
    // -(a/b) / (c/d) = -(a d) / (b c)
    std::int64_t nNumerator = -x.nNumerator * y.nDenominator;
    std::int64_t nDenominator = x.nDenominator * y.nNumerator;
    // The sign is kept in the numerator, so the reduced fraction has a denominator above 0.
    if (nDenominator < 0)
    {
        nNumerator = -nNumerator;
        nDenominator = -nDenominator;
    }
    const std::int64_t nDivisor = std::gcd(nNumerator, nDenominator);
    return CMaterialIndex::CPower{nNumerator / nDivisor, nDenominator / nDivisor}.Text();
}

bool CGuideLine::IsCandidate(const CChartPoint& point) const
{
    const double dLine = std::log10(m_dValue);
    // The best material's value went through pow and comes back through log10, which may end a bit
    // higher than the material's own sum; without the allowance it could drop off its own line.
    // The line needs a value above 0.
    return LogValueAt(point.dX, point.dY) >= dLine - ON_LINE * std::max(1.0, std::fabs(dLine));
}

std::vector<const CChartPoint*> CGuideLine::Candidates() const
{
    std::vector<const CChartPoint*> candidates;
    if (!HasValue())
        return candidates;
    // The pointers lead into the chart's own points and are good only as long as those are.
    for (const CChartPoint& point : m_pChart->Points())
        if (IsCandidate(point))
            candidates.push_back(&point);
    return candidates;
}

bool CGuideLine::Ends(double& dX1, double& dY1, double& dX2, double& dY2) const
{
    if (!HasValue())
        return false;
    // In decades: a X + b Y = c over the rectangle of the axes' ranges.
    const double a = m_dPowerX;
    const double b = m_dPowerY;
    const double c = std::log10(m_dValue) - m_dOffset;
    const double dLeft = std::log10(m_pChart->X().dMin);
    const double dRight = std::log10(m_pChart->X().dMax);
    const double dBottom = std::log10(m_pChart->Y().dMin);
    const double dTop = std::log10(m_pChart->Y().dMax);
    // Rounding can put a crossing at a corner just outside the range; the slack accepts it and the
    // clamp brings it back to the edge.
    const double dSlack = 1e-9 * std::max({1.0, std::fabs(dLeft), std::fabs(dRight), std::fabs(dBottom), std::fabs(dTop)});
    std::vector<std::pair<double, double>> crossings;
    // A vertical line has b = 0 and is met only by the bottom and top edges below, a horizontal
    // one only by the left and right edges here.
    if (b != 0.0)
        for (const double dX : {dLeft, dRight})
            if (const double dY = (c - a * dX) / b; dY >= dBottom - dSlack && dY <= dTop + dSlack)
                crossings.emplace_back(dX, std::clamp(dY, dBottom, dTop));
    if (a != 0.0)
        for (const double dY : {dBottom, dTop})
            if (const double dX = (c - b * dY) / a; dX >= dLeft - dSlack && dX <= dRight + dSlack)
                crossings.emplace_back(std::clamp(dX, dLeft, dRight), dY);
    // The outputs are written only on success, so a caller's values are untouched when false is
    // returned.
    if (crossings.size() < 2)
        return false;
    // The two crossings farthest apart (a corner may be met twice).
    std::size_t nFirst = 0;
    std::size_t nSecond = 1;
    double dFarthest = -1.0;
    for (std::size_t i = 0; i < crossings.size(); ++i)
        for (std::size_t j = i + 1; j < crossings.size(); ++j)
        {
            const double dx = crossings[i].first - crossings[j].first;
            const double dy = crossings[i].second - crossings[j].second;
            if (dx * dx + dy * dy > dFarthest)
            {
                dFarthest = dx * dx + dy * dy;
                nFirst = i;
                nSecond = j;
            }
        }
    // All crossings are one point: the line only touches a corner and has no length to draw.
    if (dFarthest <= 0.0)
        return false;
    // The first end is the left one, whichever edge was tried first.
    if (crossings[nFirst].first > crossings[nSecond].first)
        std::swap(nFirst, nSecond);
    dX1 = std::pow(10.0, crossings[nFirst].first);
    dY1 = std::pow(10.0, crossings[nFirst].second);
    dX2 = std::pow(10.0, crossings[nSecond].first);
    dY2 = std::pow(10.0, crossings[nSecond].second);
    return true;
}

std::string CGuideLine::Label() const
{
    const std::string strUnit = m_index.UnitText(m_pChart->System());
    return m_index.Text() + " = " + SignificantText(m_dValue, LABEL_DIGITS) + (strUnit.empty() ? "" : " " + strUnit);
}
