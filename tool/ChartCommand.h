#pragma once

namespace CLI
{
class App;
}

// chart: a chart of two properties of a library's materials, written as
// SVG (by the tool itself) or PNG (by vorlin-chart, the program's chart
// drawn offscreen, run from the tool's own folder).
void AddChartCommand(CLI::App& app);
