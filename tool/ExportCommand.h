/*
 * Declares the registration of the export subcommand, together with the name and help text it is
 * registered under. The constants are inline, so every source file that includes them shares one
 * definition.
 */
#pragma once

namespace CLI
{
// A forward declaration is enough for the reference parameter below and spares includers the CLI11
// header.
class App;
}

inline constexpr char EXPORT_COMMAND[] = "export";
// The user reads this as the contract of each format, so a change to a writer's units, rounding or
// omitted properties has to be repeated here.
inline constexpr char EXPORT_DESCRIPTION[] =
    "All materials in tree order with their category paths, descriptions, eight values, "
    "last update and check-in name.\n"
    "Formats:\n"
    "  json      one document, the tree with its materials (default); import reads it\n"
    "  csv       one row a material, RFC 4180, the unit in each value header; import reads it;\n"
    "            a text that a spreadsheet would take for a formula (=, +, -, @, tab, CR\n"
    "            first) is written quoted with a leading ', which import takes off again\n"
    "  matml     MatML 3.1 XML, one Material a shared type\n"
    "  xlsx      the csv columns as one Excel worksheet into --output FILE.xlsx: numbers as\n"
    "            numbers (16 significant digits), texts as texts, an unset value empty\n"
    "  fcmat     one material card a shared type into --output DIR, values in MPa, kg/m^3\n"
    "            and m/m/K; the card has no key for compressive yield, which is left out\n"
    "  calculix  *MATERIAL blocks with *ELASTIC, *DENSITY and *EXPANSION in the consistent\n"
    "            units of --units; a deck has no place for the four strengths\n"
    "Unset values are 0: json and csv keep them; xlsx leaves their cells empty; fcmat, matml\n"
    "and calculix leave them out.";

// export LIB [--format F] [--system N] [--output FILE]
void AddExportCommand(CLI::App& app);
