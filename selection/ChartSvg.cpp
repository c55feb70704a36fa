#include "selection/ChartSvg.h"

#include "database/MatCategory.h"
#include "database/Material.h"
#include "selection/ChartColours.h"
#include "selection/PropertyChart.h"
#include "units/NumberText.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int WIDTH = 900;
constexpr int HEIGHT = 640;
constexpr int LEFT = 90;
constexpr int RIGHT = 690;  // the legend stands beside the plot
constexpr int TOP = 50;
constexpr int BOTTOM = 560;
constexpr int POINT_RADIUS = 4;

// Names come from files: everything XML gives a meaning to is escaped, and
// control bytes, which XML 1.0 does not allow, become a question mark.
std::string Escaped(const std::string& strText)
{
    std::string out;
    for (const char c : strText)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
        }
    }
    return out;
}

std::string Number(double dValue)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, "%.2f", dValue);
    return szText;
}

double PlotX(const CChartAxis& axis, double dValue)
{
    return LEFT + axis.Fraction(dValue) * (RIGHT - LEFT);
}

double PlotY(const CChartAxis& axis, double dValue)
{
    return BOTTOM - axis.Fraction(dValue) * (BOTTOM - TOP);
}

void AppendAxes(std::string& out, const CPropertyChart& chart)
{
    out += "<g class=\"axes\" stroke=\"#888\" stroke-width=\"1\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out += "<rect x=\"" + std::to_string(LEFT) + "\" y=\"" + std::to_string(TOP) + "\" width=\"" +
           std::to_string(RIGHT - LEFT) + "\" height=\"" + std::to_string(BOTTOM - TOP) + "\" fill=\"none\"/>\n";
    for (const double dTick : chart.X().ticks)
    {
        const std::string x = Number(PlotX(chart.X(), dTick));
        out += "<line x1=\"" + x + "\" y1=\"" + std::to_string(TOP) + "\" x2=\"" + x + "\" y2=\"" +
               std::to_string(BOTTOM) + "\" stroke=\"#ddd\"/>\n";
        out += "<text x=\"" + x + "\" y=\"" + std::to_string(BOTTOM + 18) +
               "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000\">" + TickText(dTick, chart.X().bLog) +
               "</text>\n";
    }
    for (const double dTick : chart.Y().ticks)
    {
        const std::string y = Number(PlotY(chart.Y(), dTick));
        out += "<line x1=\"" + std::to_string(LEFT) + "\" y1=\"" + y + "\" x2=\"" + std::to_string(RIGHT) +
               "\" y2=\"" + y + "\" stroke=\"#ddd\"/>\n";
        out += "<text x=\"" + std::to_string(LEFT - 6) + "\" y=\"" + y +
               "\" text-anchor=\"end\" dominant-baseline=\"middle\" stroke=\"none\" fill=\"#000\">" +
               TickText(dTick, chart.Y().bLog) + "</text>\n";
    }
    out += "<text class=\"x-title\" x=\"" + std::to_string((LEFT + RIGHT) / 2) + "\" y=\"" +
           std::to_string(BOTTOM + 42) + "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000\">" +
           Escaped(chart.X().Title()) + "</text>\n";
    out += "<text class=\"y-title\" x=\"20\" y=\"" + std::to_string((TOP + BOTTOM) / 2) +
           "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000\" transform=\"rotate(-90 20 " +
           std::to_string((TOP + BOTTOM) / 2) + ")\">" + Escaped(chart.Y().Title()) + "</text>\n";
    out += "</g>\n";
}

void AppendPoints(std::string& out, const CPropertyChart& chart)
{
    out += "<g class=\"points\" stroke=\"#fff\" stroke-width=\"0.5\">\n";
    for (const CChartPoint& point : chart.Points())
    {
        out += "<circle class=\"point\" cx=\"" + Number(PlotX(chart.X(), point.dX)) + "\" cy=\"" +
               Number(PlotY(chart.Y(), point.dY)) + "\" r=\"" + std::to_string(POINT_RADIUS) + "\" fill=\"" +
               CChartColours::OfGroup(point.nGroup) + "\"><title>" + Escaped(point.pEntry->GetType()) +
               "</title></circle>\n";
    }
    out += "</g>\n";
}

void AppendLegend(std::string& out, const CPropertyChart& chart)
{
    out += "<g class=\"legend\" font-family=\"sans-serif\" font-size=\"12\">\n";
    int y = TOP + 6;
    for (std::size_t n = 0; n < chart.Groups().size() && y < BOTTOM; ++n, y += 18)
    {
        out += "<circle cx=\"" + std::to_string(RIGHT + 20) + "\" cy=\"" + std::to_string(y) + "\" r=\"" +
               std::to_string(POINT_RADIUS) + "\" fill=\"" + CChartColours::OfGroup(n) + "\"/>\n";
        out += "<text x=\"" + std::to_string(RIGHT + 30) + "\" y=\"" + std::to_string(y) +
               "\" dominant-baseline=\"middle\">" + Escaped(chart.Groups()[n]->GetName()) + "</text>\n";
    }
    out += "</g>\n";
}
}  // namespace

std::string TickText(double dValue, bool bLog)
{
    if (bLog)
    {
        // As the program's chart labels its decades: "1e+09".
        char szText[16];
        std::snprintf(szText, sizeof szText, "%.0e", dValue);
        return szText;
    }
    return PlainDecimalText(std::abs(dValue) < 1e-12 ? 0.0 : dValue);
}

std::string ChartSvg(const CPropertyChart& chart)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) + "\" height=\"" +
           std::to_string(HEIGHT) + "\" viewBox=\"0 0 " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) +
           "\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    out += "<text class=\"title\" x=\"" + std::to_string((LEFT + RIGHT) / 2) +
           "\" y=\"28\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"16\">" + Escaped(chart.Title()) +
           "</text>\n";
    AppendAxes(out, chart);
    AppendPoints(out, chart);
    AppendLegend(out, chart);
    if (!chart.LeftOutText().empty())
        out += "<text class=\"left-out\" x=\"" + std::to_string(LEFT) + "\" y=\"" + std::to_string(HEIGHT - 12) +
               "\" font-family=\"sans-serif\" font-size=\"12\">" + Escaped(chart.LeftOutText()) + "</text>\n";
    out += "</svg>\n";
    return out;
}
