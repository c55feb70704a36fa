#pragma once

#include "selection/MaterialIndex.h"

#include <string>
#include <string_view>
#include <vector>

class CPropertyChart;
struct CChartPoint;

// Threads: any; each object is used by one thread at a time.

// A material index drawn on a property chart: on logarithmic axes of two of
// the properties it uses, the materials of one value of the index lie on a
// straight line whose slope follows from the powers (E^0.5/rho on density
// against modulus: 2). Materials on or above the line (of that value or
// better) are the candidates. The line goes through the best material until
// it is given a value or moved.
class CGuideLine
{
public:
    // Whether the index can be drawn on the chart: logarithmic axes of two
    // different properties that hold every property the index uses. False
    // with the reason.
    static bool Fits(const CMaterialIndex& index, const CPropertyChart& chart, std::string& strError);
    // Reads "INDEX" or "INDEX=VALUE" (the value in the index's unit, above
    // 0); dValue is 0 without a value. False with what was not understood.
    static bool ParseSpec(std::string_view text, CMaterialIndex& index, double& dValue, std::string& strError);

    // The index on a chart it fits, through the chart's best material. The
    // chart must outlive the line, or be given again with SetChart.
    CGuideLine(CMaterialIndex index, const CPropertyChart& chart);
    // The same index and value on another chart (one it fits).
    void SetChart(const CPropertyChart& chart);

    const CMaterialIndex& Index() const { return m_index; }
    // The index's value along the line, in its unit (CMaterialIndex::UnitText).
    double Value() const { return m_dValue; }
    bool HasValue() const { return m_dValue > 0.0; }
    void SetValue(double dValue) { m_dValue = dValue; }
    // Through the material of the highest value; false when the chart has none.
    bool SetThroughBest();
    // Through a place given in the axes' units, parallel to itself.
    void MoveThrough(double dX, double dY);

    // The index's value at a place in the axes' units.
    double ValueAt(double dX, double dY) const;
    // Decades of the vertical axis per decade of the horizontal one;
    // infinite for a vertical line.
    double Slope() const;
    // The slope as a fraction: "2", "1.5", "(2/3)", "-1"; "vertical".
    std::string SlopeText() const;
    // On or above the line: of the line's value or better.
    bool IsCandidate(const CChartPoint& point) const;
    // The chart's points on or above the line, in the chart's order.
    std::vector<const CChartPoint*> Candidates() const;
    // The ends of the line where it leaves the axes' ranges, in the axes'
    // units; false when it passes outside them.
    bool Ends(double& dX1, double& dY1, double& dX2, double& dY2) const;
    // "E^0.5/rho = 2.41 GPa^0.5/(Mg/m³)"
    std::string Label() const;

private:
    double LogValueAt(double dX, double dY) const;

    CMaterialIndex m_index;
    const CPropertyChart* m_pChart;
    double m_dValue = 0.0;
    // log10 of the index = m_dPowerX * log10 x + m_dPowerY * log10 y + m_dOffset
    double m_dPowerX = 0.0;
    double m_dPowerY = 0.0;
    double m_dOffset = 0.0;
};
