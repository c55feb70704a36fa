#pragma once

#include <string>
#include <vector>

// Threads: any; pure functions and constants.

// One tick of an axis: a labelled major tick, or an unlabelled minor one.
struct CAxisTick
{
    double dValue;
    std::string strLabel;  // empty for a minor tick

    bool IsMajor() const { return !strLabel.empty(); }
};

// Where an axis of a property chart has its ticks, the same for the
// program's window and an SVG file. A logarithmic axis runs over whole
// decades; its labels stand at 1, 2 and 5 of each decade when a decade is
// wide enough for three labels, else at the decades (every second one, or
// fewer, when even those would crowd), with unlabelled minor ticks at 2 to 9
// of each decade that is wide enough to show them apart. A linear axis has
// labels at "nice" steps (1, 2 or 5 times a power of ten).
class CAxisScale
{
public:
    // A range for the values (all above 0 on a logarithmic axis): the whole
    // decades around them, at least one; on a linear axis from 0 (or below
    // it) to a round number above the highest.
    static void Fit(const std::vector<double>& values, bool bLog, double& dMin, double& dMax);

    // The ticks of an axis from dMin to dMax drawn dLength long (pixels or
    // any other measure), whose labels need dLabelSpacing between their
    // places so as not to run into each other.
    static std::vector<CAxisTick> Ticks(double dMin, double dMax, bool bLog, double dLength, double dLabelSpacing);

    // A tick's label: "200", "0.05", "1e+05" where that is shorter.
    static std::string Label(double dValue);

    // Below this many lengths a decade shows no minor ticks.
    static constexpr double MINOR_DECADE_LENGTH = 24.0;
};
