/*
 * Draws a property chart as one SVG text by appending elements to a single string. ChartSvg lays
 * out the list of materials left out first, because the picture's height depends on it, and then
 * adds axes, points, guide line, legend and that list. SVG paints in document order, so the grid
 * lies under the circles and the guide line over them. PlotX and PlotY turn axis values into
 * pixels for ticks, circles and guide alike, which keeps them aligned. Material, category and
 * title texts pass through Escaped once, just before they are written.
 */
#include "selection/ChartSvg.h"

#include "database/MatCategory.h"
#include "database/Material.h"
#include "selection/ChartColours.h"
#include "selection/GuideLine.h"
#include "selection/PropertyChart.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int WIDTH = 900;
constexpr int CHART_HEIGHT = 640;  // without the lines of what was left out
constexpr int LEFT = 90;
constexpr int RIGHT = 690;  // the legend stands beside the plot
constexpr int TOP = 50;
constexpr int BOTTOM = 560;
constexpr int POINT_RADIUS = 4;
constexpr int MAJOR_TICK = 7;
constexpr int MINOR_TICK = 4;
// What the labels of 12-pixel type need between their places.
constexpr double X_LABEL_SPACING = 46.0;
constexpr double Y_LABEL_SPACING = 22.0;
constexpr int LINE_HEIGHT = 16;
constexpr std::size_t LINE_CHARACTERS = 120;  // of 12-pixel type across the picture
constexpr std::size_t MAX_LEFT_OUT_LINES = 12;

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
        // The cast matters where char is signed: the bytes of UTF-8 letters such as the µ in a
        // unit would be negative there, count as below 0x20 and turn into question marks. A tab is
        // kept, while a line break becomes a question mark.
        default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
        }
    }
    return out;
}

// Two decimals place a mark to a hundredth of a pixel.
std::string Number(double dValue)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, "%.2f", dValue);
    return szText;
}

// The axis gives the place as a fraction of its length, which is spread over the 600 pixels
// between LEFT and RIGHT: a fraction of 0.25 lands at 90 + 0.25 * 600 = 240.
double PlotX(const CChartAxis& axis, double dValue)
{
    return LEFT + axis.Fraction(dValue) * (RIGHT - LEFT);
}

// SVG counts y downwards, so the fraction is taken off BOTTOM to make larger values stand higher:
// 0.25 lands at 560 - 0.25 * 510 = 432.5.
double PlotY(const CChartAxis& axis, double dValue)
{
    return BOTTOM - axis.Fraction(dValue) * (BOTTOM - TOP);
}

// The coordinates come as text so that callers can mix whole-pixel edges with the two-decimal
// places of Number.
std::string Line(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2,
                 const char* pszStroke)
{
    return "<line x1=\"" + x1 + "\" y1=\"" + y1 + "\" x2=\"" + x2 + "\" y2=\"" + y2 + "\" stroke=\"" + pszStroke +
           "\"/>\n";
}

void AppendAxes(std::string& out, const CPropertyChart& chart)
{
    const std::string top = std::to_string(TOP);
    const std::string bottom = std::to_string(BOTTOM);
    const std::string left = std::to_string(LEFT);
    const std::string right = std::to_string(RIGHT);
    out += "<g class=\"axes\" stroke=\"#888\" stroke-width=\"1\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out += "<rect x=\"" + left + "\" y=\"" + top + "\" width=\"" + std::to_string(RIGHT - LEFT) + "\" height=\"" +
           std::to_string(BOTTOM - TOP) + "\" fill=\"none\"/>\n";
    // The axis chooses its ticks for a length in pixels, so the length passed here must be the one
    // PlotX spreads the values over.
    for (const CAxisTick& tick : chart.X().Ticks(RIGHT - LEFT, X_LABEL_SPACING))
    {
        const std::string x = Number(PlotX(chart.X(), tick.dValue));
        const int nLength = tick.IsMajor() ? MAJOR_TICK : MINOR_TICK;
        // The pale grid line goes first, so that the darker tick marks at both of its ends are
        // painted over it.
        if (tick.IsMajor())
            out += Line(x, top, x, bottom, "#ddd");
        out += Line(x, std::to_string(BOTTOM - nLength), x, bottom, "#888");
        out += Line(x, top, x, std::to_string(TOP + nLength), "#888");
        // Text inherits the stroke of the group, which would outline the letters in grey;
        // stroke="none" keeps them plain.
        if (tick.IsMajor())
            out += "<text class=\"x-tick\" x=\"" + x + "\" y=\"" + std::to_string(BOTTOM + 18) +
                   "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000\">" + tick.strLabel + "</text>\n";
    }
    for (const CAxisTick& tick : chart.Y().Ticks(BOTTOM - TOP, Y_LABEL_SPACING))
    {
        const std::string y = Number(PlotY(chart.Y(), tick.dValue));
        const int nLength = tick.IsMajor() ? MAJOR_TICK : MINOR_TICK;
        if (tick.IsMajor())
            out += Line(left, y, right, y, "#ddd");
        out += Line(left, y, std::to_string(LEFT + nLength), y, "#888");
        out += Line(std::to_string(RIGHT - nLength), y, right, y, "#888");
        if (tick.IsMajor())
            out += "<text class=\"y-tick\" x=\"" + std::to_string(LEFT - 6) + "\" y=\"" + y +
                   "\" text-anchor=\"end\" dominant-baseline=\"middle\" stroke=\"none\" fill=\"#000\">" +
                   tick.strLabel + "</text>\n";
    }
    out += "<text class=\"x-title\" x=\"" + std::to_string((LEFT + RIGHT) / 2) + "\" y=\"" +
           std::to_string(BOTTOM + 42) + "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000\">" +
           Escaped(chart.X().Title()) + "</text>\n";
    // The centre of the rotation repeats the text's own x and y (20 and (50 + 560) / 2 = 305), so
    // the title turns in place to read upwards. Changing one pair without the other would swing it
    // away from the axis.
    out += "<text class=\"y-title\" x=\"20\" y=\"" + std::to_string((TOP + BOTTOM) / 2) +
           "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#000\" transform=\"rotate(-90 20 " +
           std::to_string((TOP + BOTTOM) / 2) + ")\">" + Escaped(chart.Y().Title()) + "</text>\n";
    out += "</g>\n";
}

// "S355: 7.85 Mg/m³, 210 GPa"
std::string PointTitle(const CPropertyChart& chart, const CChartPoint& point)
{
    return std::string(point.pEntry->GetType()) + ": " + chart.X().ValueText(point.dX) + ", " +
           chart.Y().ValueText(point.dY);
}

void AppendPoints(std::string& out, const CPropertyChart& chart, const CGuideLine* pGuide)
{
    out += "<g class=\"points\" stroke=\"#fff\" stroke-width=\"0.5\">\n";
    for (const CChartPoint& point : chart.Points())
    {
        // HasValue comes before IsCandidate, which takes the logarithm of the line's value and so
        // needs it above 0. Without a guide line, or with one that has no value, no circle is
        // marked.
        const bool bMarked = pGuide != nullptr && pGuide->HasValue() && pGuide->IsCandidate(point);
        // A marked circle carries its own stroke, which takes precedence over the thin white one
        // set on the group.
        out += std::string("<circle class=\"") + (bMarked ? "point marked" : "point") + "\" cx=\"" +
               Number(PlotX(chart.X(), point.dX)) + "\" cy=\"" + Number(PlotY(chart.Y(), point.dY)) + "\" r=\"" +
               std::to_string(POINT_RADIUS) + "\" fill=\"" +
               CChartColours::Hex(chart.Groups()[point.nGroup].nColour) + "\"" +
               (bMarked ? " stroke=\"#000\" stroke-width=\"1.5\"" : "") + "><title>" +
               Escaped(PointTitle(chart, point)) + "</title></circle>\n";
    }
    out += "</g>\n";
}

void AppendGuide(std::string& out, const CPropertyChart& chart, const CGuideLine& guide)
{
    double dX1 = 0.0;
    double dY1 = 0.0;
    double dX2 = 0.0;
    double dY2 = 0.0;
    out += "<g class=\"guide\" font-family=\"sans-serif\" font-size=\"12\">\n";
    // The ends are in the axes' units and go through the same mapping as the points. When the line
    // passes outside the axes' ranges, only the label below is written.
    if (guide.Ends(dX1, dY1, dX2, dY2))
        out += "<line class=\"guide-line\" x1=\"" + Number(PlotX(chart.X(), dX1)) + "\" y1=\"" +
               Number(PlotY(chart.Y(), dY1)) + "\" x2=\"" + Number(PlotX(chart.X(), dX2)) + "\" y2=\"" +
               Number(PlotY(chart.Y(), dY2)) + "\" stroke=\"#000\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\"/>\n";
    // Candidates tests the same points with the same IsCandidate as AppendPoints, so this number
    // equals that of the marked circles.
    const std::size_t nCandidates = guide.Candidates().size();
    out += "<text class=\"guide-label\" x=\"" + std::to_string(LEFT) + "\" y=\"" + std::to_string(TOP - 8) +
           "\">" + Escaped(guide.Label()) + " (slope " + guide.SlopeText() + "): " + std::to_string(nCandidates) +
           (nCandidates == 1 ? " material" : " materials") + " on or above the line</text>\n";
    out += "</g>\n";
}

void AppendLegend(std::string& out, const CPropertyChart& chart)
{
    out += "<g class=\"legend\" font-family=\"sans-serif\" font-size=\"12\">\n";
    int y = TOP + 6;
    std::size_t n = 0;
    // Rows stand 18 pixels apart from y = 56, and the condition keeps one row free for the "more"
    // text. With these sizes 27 groups fit, the last at 524; of 30 groups, the row at 542 then
    // reads "and 3 more".
    for (; n < chart.Groups().size() && y + 18 < BOTTOM; ++n, y += 18)
    {
        const CChartGroup& group = chart.Groups()[n];
        out += "<circle cx=\"" + std::to_string(RIGHT + 20) + "\" cy=\"" + std::to_string(y) + "\" r=\"" +
               std::to_string(POINT_RADIUS) + "\" fill=\"" + CChartColours::Hex(group.nColour) + "\"/>\n";
        // A group without a category keeps its coloured circle and gets an empty name.
        out += "<text x=\"" + std::to_string(RIGHT + 30) + "\" y=\"" + std::to_string(y) +
               "\" dominant-baseline=\"middle\">" + Escaped(group.pCategory ? group.pCategory->GetName() : "") +
               "</text>\n";
    }
    if (n < chart.Groups().size())
        out += "<text x=\"" + std::to_string(RIGHT + 30) + "\" y=\"" + std::to_string(y) +
               "\" dominant-baseline=\"middle\">and " + std::to_string(chart.Groups().size() - n) +
               " more</text>\n";
    out += "</g>\n";
}

// The count, then the names with their reasons, wrapped to the picture's width.
std::vector<std::string> LeftOutLines(const CPropertyChart& chart)
{
    std::vector<std::string> lines;
    if (chart.LeftOut().empty())
        return lines;
    lines.push_back(chart.LeftOutText() + ":");
    std::string strLine;
    std::size_t nNamed = 0;
    for (const CLeftOutMaterial& material : chart.LeftOut())
    {
        const std::string strItem = std::string(material.pEntry->GetType()) + " (" +
                                    CPropertyChart::ReasonText(material.reason) + ")";
        // The 2 stands for the comma and blank between items. Lengths are counted in bytes, so a
        // line with letters beyond ASCII breaks somewhat earlier. An item longer than the limit
        // still gets a line to itself, since an empty line takes any item.
        if (!strLine.empty() && strLine.size() + 2 + strItem.size() > LINE_CHARACTERS)
        {
            // The list already holds the heading here, and the full line in hand is still added
            // after the loop, so at most 13 lines come back: the heading and 12 of names.
            if (lines.size() == MAX_LEFT_OUT_LINES)
                break;
            lines.push_back(strLine + ",");
            strLine.clear();
        }
        strLine += (strLine.empty() ? "" : ", ") + strItem;
        ++nNamed;
    }
    // The item that did not fit was not counted, so the difference is exactly the number of
    // materials not named.
    if (nNamed < chart.LeftOut().size())
        strLine += " and " + std::to_string(chart.LeftOut().size() - nNamed) + " more";
    lines.push_back(strLine);
    return lines;
}
}  // namespace

std::string ChartSvg(const CPropertyChart& chart, const CGuideLine* pGuide)
{
    const std::vector<std::string> leftOut = LeftOutLines(chart);
    // Each line adds 16 pixels: three lines give 640 + 3 * 16 = 688.
    const int nHeight = CHART_HEIGHT + static_cast<int>(leftOut.size()) * LINE_HEIGHT;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox equals the size, so one unit is one pixel until a viewer scales the picture.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) + "\" height=\"" +
           std::to_string(nHeight) + "\" viewBox=\"0 0 " + std::to_string(WIDTH) + " " + std::to_string(nHeight) +
           "\">\n";
    // SVG has no background of its own; without this rectangle the page behind would show through.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    out += "<text class=\"title\" x=\"" + std::to_string((LEFT + RIGHT) / 2) +
           "\" y=\"28\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"16\">" + Escaped(chart.Title()) +
           "</text>\n";
    AppendAxes(out, chart);
    AppendPoints(out, chart, pGuide);
    if (pGuide != nullptr)
        AppendGuide(out, chart, *pGuide);
    AppendLegend(out, chart);
    if (!leftOut.empty())
    {
        out += "<g class=\"left-out\" font-family=\"sans-serif\" font-size=\"12\">\n";
        // The first baseline is at 632 and the last one 24 pixels above the lower edge, whatever
        // the number of lines, because the height grew by the same LINE_HEIGHT.
        int y = CHART_HEIGHT - 8;
        for (const std::string& strLine : leftOut)
        {
            out += "<text x=\"20\" y=\"" + std::to_string(y) + "\">" + Escaped(strLine) + "</text>\n";
            y += LINE_HEIGHT;
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}
