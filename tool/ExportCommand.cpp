/*
 * Registers the export subcommand and turns its parsed options into one run of one writer. The
 * callback set at registration records whether --system was typed and calls RunExport, which
 * refuses options the chosen format cannot honour before it builds a CExportSource for the
 * library. The stream formats and calculix go through WriteToOutput to a file or to standard
 * output, while fcmat and xlsx are handed the output path itself. Notes and counts go to standard
 * error, so they never mix with data on standard output.
 */
#include "tool/ExportCommand.h"

#include "formats/CalculixUnits.h"
#include "formats/CommandError.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace
{
struct CExportArgs
{
    std::string strLibrary;
    std::string strFormat = "json";
    int nSystem = STORAGE_SYSTEM;
    // Kept apart from nSystem because an explicit --system with the default number looks the same
    // there; calculix refuses the option even then.
    bool bSystemGiven = false;
    std::string strOutput;
    // Empty means --units was not given. The SI default is filled in only by RunCalculixExport, so
    // RunExport can still refuse the option for other formats.
    std::string strUnits;
    bool bNoFormulaGuard = false;
};

using StreamWriter = void (*)(CExportSource&, std::ostream&);

// The keys double as accepted --format names. The csv entry only serves that purpose: RunExport
// calls WriteCsvExport itself, since the guard flag does not fit the two parameters of
// StreamWriter.
const std::map<std::string, StreamWriter> STREAM_FORMATS = {
    {"json", WriteJsonExport},
    {"csv", WriteCsvExport},
    {"matml", WriteMatmlExport},
};

constexpr char CSV[] = "csv";
constexpr char XLSX[] = "xlsx";
constexpr char FCMAT[] = "fcmat";
constexpr char CALCULIX[] = "calculix";
constexpr char DEFAULT_CALCULIX_UNITS[] = "SI";

void WriteToFile(const std::string& strFile, const std::function<void(std::ostream&)>& write)
{
    // Binary mode keeps line ends as the writer made them on every platform. An existing file is
    // emptied here, before the first byte is written.
    std::ofstream out(strFile, std::ios::binary | std::ios::trunc);
    if (!out)
        throw CCommandError(strFile + ": cannot be created");
    write(out);
    // Closing flushes the last buffered bytes, so a full disk may show only now; the stream has to
    // be tested after this call, not before.
    out.close();
    if (!out)
        throw CCommandError(strFile + ": cannot be written completely");
}

void WriteToOutput(const std::string& strOutput, const std::function<void(std::ostream&)>& write)
{
    if (!strOutput.empty())
    {
        WriteToFile(strOutput, write);
        return;
    }
    // Must come before the first output of the export. It lets std::cout buffer on its own instead
    // of passing each write to C stdio.
    std::ios::sync_with_stdio(false);
    write(std::cout);
    // The flush forces buffered data out so that the test below sees a failed write, such as a
    // closed pipe or a full disk.
    std::cout.flush();
    if (!std::cout)
        throw CCommandError("standard output cannot be written");
}

// A solver needs one consistent set of units; the display systems mix
// them (MPa with kg/mm^3), so --system is refused here.
void RunCalculixExport(const CExportArgs& args)
{
    if (args.bSystemGiven)
        throw CCommandError("--system does not apply to calculix: a solver needs consistent "
                            "units; choose them with --units SI, N-mm-t or lbf-in-s");
    const CCalculixUnits* pUnits =
        FindCalculixUnits(args.strUnits.empty() ? DEFAULT_CALCULIX_UNITS : args.strUnits);
    CExportSource source(args.strLibrary, STORAGE_SYSTEM);
    WriteToOutput(args.strOutput, [&](std::ostream& out) {
        WriteCalculixExport(source, *pUnits, out, std::cerr);
    });
}

void RunExport(const CExportArgs& args)
{
    // All option checks come before a CExportSource is built, so a wrong combination fails without
    // touching the library or the output.
    if (args.bNoFormulaGuard && args.strFormat != CSV)
        throw CCommandError("--no-formula-guard applies to csv only");
    if (args.strFormat == FCMAT)
    {
        if (!args.strUnits.empty())
            throw CCommandError("--units applies to calculix only");
        // Cards carry their values with units of their own.
        if (args.bSystemGiven && args.nSystem != STORAGE_SYSTEM)
            throw CCommandError("--system does not apply to fcmat: its values carry their units");
        // Unlike calculix, fcmat has just let pass a --system that names the storage system,
        // because it changes nothing. The output has no fallback to standard output, as there are
        // many files.
        if (args.strOutput.empty())
            throw CCommandError("fcmat writes one file a material type: give --output DIR");
        CExportSource source(args.strLibrary, STORAGE_SYSTEM);
        const std::size_t nCards = WriteFcmatExport(source, args.strOutput);
        std::cerr << "wrote " << nCards << " material cards into " << args.strOutput << '\n';
        return;
    }
    if (args.strFormat == XLSX)
    {
        if (!args.strUnits.empty())
            throw CCommandError("--units applies to calculix only; other formats take --system");
        if (args.strOutput.empty())
            throw CCommandError("xlsx writes a workbook file: give --output FILE.xlsx");
        CExportSource source(args.strLibrary, args.nSystem);
        const std::size_t nLosing = WriteXlsxExport(source, args.strOutput);
        if (nLosing > 0)
            std::cerr << "note: " << nLosing << (nLosing == 1 ? " value needs" : " values need")
                      << " 17 significant digits; the workbook holds 16, within the last bit\n";
        return;
    }
    // fcmat and xlsx have returned by now, so this refuses --units for json, csv and matml.
    if (!args.strUnits.empty() && args.strFormat != CALCULIX)
        throw CCommandError("--units applies to calculix only; other formats take --system");
    if (args.strFormat == CALCULIX)
    {
        RunCalculixExport(args);
        return;
    }
    // The lookup cannot miss: the --format check admits only the map's keys and three more names,
    // and those three have returned above.
    const StreamWriter write = STREAM_FORMATS.at(args.strFormat);
    CExportSource source(args.strLibrary, args.nSystem);
    WriteToOutput(args.strOutput, [&](std::ostream& out) {
        if (args.strFormat == CSV)
            WriteCsvExport(source, out, !args.bNoFormulaGuard);
        else
            write(source, out);
    });
}
}  // namespace

void AddExportCommand(CLI::App& app)
{
    // Shared, because the options write into these fields and the callback reads them during
    // parsing, after this function has returned. The callback's copy of the pointer keeps them
    // alive.
    auto args = std::make_shared<CExportArgs>();
    CLI::App* pCommand = app.add_subcommand(EXPORT_COMMAND, EXPORT_DESCRIPTION);
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    std::vector<std::string> formats;
    for (const auto& format : STREAM_FORMATS)
        formats.push_back(format.first);
    formats.push_back(XLSX);
    formats.push_back(FCMAT);
    formats.push_back(CALCULIX);
    pCommand->add_option("--format", args->strFormat, "json, csv, xlsx, matml, fcmat or calculix")
        ->check(CLI::IsMember(formats));
    CLI::Option* pSystem =
        pCommand
            ->add_option("--system", args->nSystem,
                         "unit system of the values: 0 SI in meter (default), 1 SI in "
                         "centi-meter, 2 SI in mili-meter, 3 U.S. in feet, 4 U.S. in inch")
            ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    std::vector<std::string> unitSets;
    // Taking the names from the table keeps the accepted --units values in step with the sets that
    // exist.
    for (const CCalculixUnits& units : CALCULIX_UNITS)
        unitSets.push_back(units.pszName);
    pCommand
        ->add_option("--units", args->strUnits,
                     "units of a calculix deck: SI (N, m, kg; default), N-mm-t (N, mm, t) or "
                     "lbf-in-s (lbf, in, lbf*s^2/in)")
        ->check(CLI::IsMember(unitSets));
    pCommand->add_option("--output", args->strOutput,
                         "file to write (standard output when not given); a folder for fcmat");
    pCommand->add_flag("--no-formula-guard", args->bNoFormulaGuard,
                       "csv: write texts as they are, even those a spreadsheet takes for formulas");
    pCommand->callback([args, pSystem] {
        // Only the option's count tells a typed --system from the default, so this must be set
        // before RunExport reads it.
        args->bSystemGiven = pSystem->count() > 0;
        RunExport(*args);
    });
}
