/*
 * Turns a set of values into axis limits and ticks, for linear and logarithmic axes. Limits from
 * Fit can go straight into Ticks, which hands them to LogTicks or LinearTicks according to bLog.
 * Fit's linear branch and LinearTicks share NiceStep, so limits and ticks both fall on round
 * multiples. Nothing is kept between calls.
 */
#include "selection/AxisScale.h"

#include "units/NumberText.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int LINEAR_FIT_STEPS = 5;
// Enough digits for any tick, few enough that 0.1 + 0.2 reads 0.3.
constexpr int TICK_DIGITS = 10;

// 1, 2 or 5 times a power of ten, at least the raw step.
double NiceStep(double dRaw)
{
    // dRaw must be above 0 for the logarithm. A raw step of 30 gives a power of 10, and 50 is the
    // first candidate to reach it; the tolerance keeps a rounding error just above 20 from jumping
    // to 50.
    const double dPower = std::pow(10.0, std::floor(std::log10(dRaw)));
    for (const double dFactor : {1.0, 2.0, 5.0})
        if (dFactor * dPower >= dRaw * (1.0 - 1e-12))
            return dFactor * dPower;
    return 10.0 * dPower;
}

int DecadeOf(double dValue)
{
    // Rounds to the nearest decade, so a limit between decades moves: 300 becomes 100, 400 becomes
    // 1000.
    return static_cast<int>(std::lround(std::log10(dValue)));
}

std::vector<CAxisTick> LogTicks(double dMin, double dMax, double dLength, double dSpacing)
{
    std::vector<CAxisTick> ticks;
    const int nLow = DecadeOf(dMin);
    const int nHigh = std::max(nLow + 1, DecadeOf(dMax));
    const double dDecade = dLength / (nHigh - nLow);
    // The narrowest gap between 1, 2 and 5 is from 1 to 2 (and 5 to 10).
    const bool bOneTwoFive = dDecade * std::log10(2.0) >= dSpacing;
    // With decades 20 long and a spacing of 50, every third decade is labelled. The small
    // subtraction keeps an exact ratio of 2 from rounding up to 3.
    const int nLabelStep = bOneTwoFive ? 1 : std::max(1, static_cast<int>(std::ceil(dSpacing / dDecade - 1e-9)));
    const bool bMinor = dDecade >= CAxisScale::MINOR_DECADE_LENGTH;
    for (int n = nLow; n <= nHigh; ++n)
    {
        const double dPower = std::pow(10.0, n);
        const bool bLabelled = (n - nLow) % nLabelStep == 0;
        ticks.push_back({dPower, bLabelled ? CAxisScale::Label(dPower) : std::string()});
        // Multiples of the last decade would lie beyond the end of the axis.
        if (n == nHigh || (!bMinor && !bOneTwoFive))
            continue;
        for (int nStep = 2; nStep <= 9; ++nStep)
        {
            const bool bMajor = bOneTwoFive && (nStep == 2 || nStep == 5);
            if (bMajor || bMinor)
                ticks.push_back({nStep * dPower, bMajor ? CAxisScale::Label(nStep * dPower) : std::string()});
        }
    }
    return ticks;
}

std::vector<CAxisTick> LinearTicks(double dMin, double dMax, double dLength, double dSpacing)
{
    std::vector<CAxisTick> ticks;
    const double dRange = dMax - dMin;
    // Written as negations so that NaN is rejected too.
    if (!(dRange > 0.0) || !(dLength > 0.0))
        return ticks;
    const double dStep = NiceStep(dRange * std::max(dSpacing, 1.0) / dLength);
    // Counts in whole steps, so errors don't add up; the slack keeps a limit that misses its step
    // only by rounding.
    const double dFirst = std::ceil(dMin / dStep - 1e-9);
    const double dLast = std::floor(dMax / dStep + 1e-9);
    for (double d = dFirst; d <= dLast; d += 1.0)
    {
        // ceil can return negative zero, which is replaced by plain 0.
        const double dValue = std::fabs(d) < 0.5 ? 0.0 : d * dStep;
        ticks.push_back({dValue, CAxisScale::Label(dValue)});
    }
    return ticks;
}
}  // namespace

void CAxisScale::Fit(const std::vector<double>& values, bool bLog, double& dMin, double& dMax)
{
    double dLow = values.empty() ? 1.0 : *std::min_element(values.begin(), values.end());
    double dHigh = values.empty() ? 10.0 : *std::max_element(values.begin(), values.end());
    if (bLog)
    {
        const int nLow = static_cast<int>(std::floor(std::log10(dLow)));
        int nHigh = static_cast<int>(std::ceil(std::log10(dHigh)));
        // If every value is 100, both exponents are 2 and the top becomes 1000.
        if (nHigh <= nLow)
            nHigh = nLow + 1;
        dMin = std::pow(10.0, nLow);
        dMax = std::pow(10.0, nHigh);
        return;
    }
    dLow = std::min(dLow, 0.0);
    dHigh = std::max(dHigh, 0.0);
    if (dHigh == dLow)
        dHigh = dLow + 1.0;
    // Values up to 37 give a raw step of 7.4, a step of 10 and limits 0 to 40.
    const double dStep = NiceStep((dHigh - dLow) / LINEAR_FIT_STEPS);
    dMin = std::floor(dLow / dStep) * dStep;
    dMax = std::ceil(dHigh / dStep) * dStep;
}

std::vector<CAxisTick> CAxisScale::Ticks(double dMin, double dMax, bool bLog, double dLength, double dLabelSpacing)
{
    if (bLog)
        return dMin > 0.0 && dMax > dMin && dLength > 0.0 ? LogTicks(dMin, dMax, dLength, dLabelSpacing)
                                                          : std::vector<CAxisTick>{};
    return LinearTicks(dMin, dMax, dLength, dLabelSpacing);
}

std::string CAxisScale::Label(double dValue)
{
    return SignificantText(dValue, TICK_DIGITS);
}
