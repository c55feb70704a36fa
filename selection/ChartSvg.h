#pragma once

#include <string>

class CGuideLine;
class CPropertyChart;

// Threads: those of its library (see MatDatabase.h).

// The chart as SVG, drawn from the engine's chart alone as the program's
// chart window draws it: the two axes with their ticks and units, one
// circle a material (its type name and values as its title, shown on
// hover), coloured by category, a legend of the categories, and under the
// chart the materials left out and why. With a guide line: the line and its
// value, and the materials on or above it marked (class "point marked").
std::string ChartSvg(const CPropertyChart& chart, const CGuideLine* pGuide = nullptr);
