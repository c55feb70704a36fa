/*
 * Adds a subcommand that plots one material property against another and writes the picture to a
 * file. The command-line parser fills one shared argument struct, and the callback passes it to
 * RunChart, which picks a writer by the output file's extension. SVG is built in this process from
 * the opened library, while PNG is left to a helper program that gets the same options as
 * arguments. Both writers check the property names and the guide before any output is written, and
 * failures found here are thrown as CCommandError.
 */
#include "tool/ChartCommand.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/MaterialFilter.h"
#include "selection/PropertyChart.h"
#include "selection/ChartSvg.h"
#include "selection/GuideLine.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "formats/MessageText.h"
#include "tool/HelperProgram.h"
#include "formats/MaterialValues.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct CChartArgs
{
    std::string strLibrary;
    std::string strX = "mass_density";
    std::string strY = "elastic_modulus";
    std::string strIn;
    std::string strOutput;
    bool bLinear = false;
    // The range check on --system starts at 0, so -1 can only mean that the option was not given.
    int nSystem = -1;  // the library's own
    std::string strGuide;  // INDEX[=VALUE], or none
};

// The index and the value of --guide INDEX[=VALUE]; a value of 0 means
// through the best material.
CMaterialIndex GuideIndex(const std::string& strGuide, double& dValue)
{
    CMaterialIndex index;
    std::string strError;
    if (!CGuideLine::ParseSpec(strGuide, index, dValue, strError))
        throw CCommandError("--guide " + QuotedForMessage(strGuide) + ": " + strError);
    return index;
}

constexpr char PNG_HELPER[] = "vorlin-chart";

// Gives the extension with its dot in lower case, so "Plot.SVG" yields ".svg"; a name without one
// yields an empty string, which RunChart refuses.
std::string Extension(const std::string& strPath)
{
    std::string strExtension = std::filesystem::path(strPath).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F can be where char is signed.
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension;
}

// Turns a property key into its index. FindPropertyKey answers PROPERTY_COUNT for an unknown key,
// which must not go on as an index; pszOption only tells the user which option was wrong.
std::size_t PropertyOf(const std::string& strKey, const char* pszOption)
{
    const std::size_t nProperty = FindPropertyKey(strKey);
    if (nProperty == PROPERTY_COUNT)
    {
        std::string strKeys;
        for (const CProperty& property : PROPERTIES)
            strKeys += (strKeys.empty() ? "" : ", ") + std::string(property.pszKey);
        throw CCommandError(std::string(pszOption) + " " + QuotedForMessage(strKey) + " is not a property; the properties are " +
                            strKeys);
    }
    return nProperty;
}

// The steps run from cheap to costly: a mistyped property fails before the library is opened, and
// the output file is opened last, so a chart that fails leaves an existing file untouched.
void WriteSvg(const CChartArgs& args)
{
    const std::size_t nX = PropertyOf(args.strX, "--x");
    const std::size_t nY = PropertyOf(args.strY, "--y");
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    const CMatCategory* pTop = pDatabase->GetRoot();
    // Without --in the first test ends the condition and pTop stays at the root; with it, pTop is
    // reassigned here and null means the path was not found.
    if (!args.strIn.empty() && (pTop = FindCategoryPath(pDatabase->GetRoot(), args.strIn)) == nullptr)
        throw CCommandError("--in " + QuotedForMessage(args.strIn) + ": " + args.strLibrary + " has no such category");
    const std::vector<CMaterial*> materials = MaterialsInTreeOrder(pTop);
    const int nSystem = args.nSystem >= 0 ? args.nSystem : pDatabase->GetUnitSystem();
    // The option wins over the library's own unit system, and a stored number outside the known
    // range, such as -1, falls back to system 0. The last argument asks for logarithmic axes,
    // hence the negation.
    CPropertyChart chart(nX, nY, nSystem >= 0 && nSystem < UNIT_SYSTEM_COUNT ? nSystem : 0, !args.bLinear);
    if (!chart.Build({materials.begin(), materials.end()}, pDatabase->GetDataFile()))
        throw CCommandError(chart.GetFailure());
    std::unique_ptr<CGuideLine> pGuide;
    if (!args.strGuide.empty())
    {
        double dValue = 0.0;
        CMaterialIndex index = GuideIndex(args.strGuide, dValue);
        std::string strError;
        // The fit is tested before the line is built, and index is moved from just after, so it
        // must not be used below that point.
        if (!CGuideLine::Fits(index, chart, strError))
            throw CCommandError("--guide " + QuotedForMessage(args.strGuide) + ": " + strError);
        pGuide = std::make_unique<CGuideLine>(std::move(index), chart);
        // A positive value places the line there. Otherwise the line keeps the value it got from
        // the chart when constructed, and having none, as when no material can be ranked, is an
        // error.
        if (dValue > 0.0)
            pGuide->SetValue(dValue);
        else if (!pGuide->HasValue())
            throw CCommandError("--guide " + QuotedForMessage(args.strGuide) +
                                ": no material on the chart to draw the line through; give a value (INDEX=VALUE)");
    }
    // A null guide, when --guide was not given, means a chart without a line.
    const std::string strSvg = ChartSvg(chart, pGuide.get());
    std::ofstream out(args.strOutput, std::ios::binary | std::ios::trunc);
    out << strSvg;
    // Closing before the test flushes the buffer, so a full disk shows up as a failed stream just
    // like a file that could not be opened.
    out.close();
    if (!out)
        throw CCommandError(args.strOutput + ": cannot be written");
}

// The program's own chart, drawn offscreen by the helper beside the tool.
void WritePng(const CChartArgs& args)
{
    // Called only for the exception: a wrong key is reported here under its option name, before
    // the helper is started.
    PropertyOf(args.strX, "--x");
    PropertyOf(args.strY, "--y");
    if (!args.strGuide.empty())
    {
        double dValue = 0.0;
        const CMaterialIndex index = GuideIndex(args.strGuide, dValue);
        std::string strError;
        // No library is opened on this path, so the chart is never built; it carries just the two
        // properties and the axis scale for Fits to test against, and system 0 is a placeholder.
        CPropertyChart axes(PropertyOf(args.strX, "--x"), PropertyOf(args.strY, "--y"), 0, !args.bLinear);
        if (!CGuideLine::Fits(index, axes, strError))
            throw CCommandError("--guide " + QuotedForMessage(args.strGuide) + ": " + strError);
    }
    std::vector<std::string> helperArgs = {args.strLibrary, "--x", args.strX, "--y", args.strY,
                                           "--output", args.strOutput};
    if (!args.strIn.empty())
        helperArgs.insert(helperArgs.end(), {"--in", args.strIn});
    if (args.bLinear)
        helperArgs.push_back("--linear");
    // Left out when not given, so that -1 is not passed on as a unit system.
    if (args.nSystem >= 0)
        helperArgs.insert(helperArgs.end(), {"--system", std::to_string(args.nSystem)});
    if (!args.strGuide.empty())
        helperArgs.insert(helperArgs.end(), {"--guide", args.strGuide});
    const int nExit = RunHelperProgram(PNG_HELPER, helperArgs);
    // A negative result is reported as a missing helper, together with the folders searched; a
    // positive one means that the helper ran but failed, so the message names the output file
    // instead.
    if (nExit != 0)
        throw CCommandError(nExit < 0 ? std::string("writing PNG needs ") + PNG_HELPER +
                                            ", which comes with the desktop program, in " + HelperProgramFolders()
                                      : args.strOutput + ": " + PNG_HELPER + " could not write the chart");
}

void RunChart(const CChartArgs& args)
{
    const std::string strExtension = Extension(args.strOutput);
    if (strExtension == ".svg")
        WriteSvg(args);
    else if (strExtension == ".png")
        WritePng(args);
    else
        throw CCommandError("--output " + args.strOutput + ": the file must end in .svg or .png");
}
}  // namespace

void AddChartCommand(CLI::App& app)
{
    // The options below bind to fields of this struct and are filled during parsing, after this
    // function has returned. The callback's copy of the shared pointer keeps the struct alive
    // until then, so capturing it by reference would leave it dangling.
    auto args = std::make_shared<CChartArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "chart", "A chart of one property against another for the materials of a library (SVG or PNG)");
    pCommand->footer(
        "Properties: elastic_modulus, thermal_expansion, poisson_ratio, tensile_yield, compressive_yield,\n"
        "tensile_ultimate, compressive_ultimate, mass_density. One point a material, coloured by\n"
        "category; materials without a value on an axis are left out and named under the chart.\n"
        "--guide INDEX[=VALUE] draws a material index (E^0.5/rho, sy/rho; see find --help) as a line\n"
        "on logarithmic axes of its properties, through the best material or at VALUE (in the index's\n"
        "unit, as find --rank prints it), and marks the materials on or above it.");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_option("--x", args->strX, "property along the horizontal axis (default mass_density)");
    pCommand->add_option("--y", args->strY, "property along the vertical axis (default elastic_modulus)");
    pCommand->add_option("--in", args->strIn,
                         "only this category and its subcategories, names from the root down");
    pCommand->add_flag("--linear", args->bLinear, "linear axes instead of logarithmic ones");
    pCommand
        ->add_option("--system", args->nSystem,
                     "unit system of the axes (default: the library's own): 0 SI in meter, 1 SI in "
                     "centi-meter, 2 SI in mili-meter, 3 U.S. in feet, 4 U.S. in inch")
        ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    pCommand->add_option("--guide", args->strGuide,
                         "INDEX[=VALUE]: a material index's line, the materials on or above it marked");
    pCommand->add_option("--output", args->strOutput, "FILE.svg or FILE.png")->required();
    pCommand->callback([args] { RunChart(*args); });
}
