#pragma once

#include <string>

class CPropertyChart;

// The chart as SVG, drawn from the engine's chart alone as the program's
// chart window draws it: the two axes with their ticks and unit labels, one
// circle a material (its type name as its title, shown on hover), coloured
// by category, a legend of the categories and the count of those left out.
std::string ChartSvg(const CPropertyChart& chart);

// "1e+09" for a logarithmic tick, "2500" for a linear one.
std::string TickText(double dValue, bool bLog);
