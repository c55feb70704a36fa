/*
 * Writes one YAML material card for each material type into a folder. WriteFcmatExport walks the
 * types in tree order, gets a file name that is free within this run from CCardNames, and lets
 * CardText build the whole card in memory before it goes to the file. The values must arrive in
 * the storage system, since CardText converts from pascal by a fixed factor and writes fixed unit
 * texts.
 */
#include "database/MatData.h"
#include "database/Material.h"
#include "tool/CommandError.h"
#include "tool/ExportFormats.h"
#include "tool/ExportSource.h"
#include "tool/NumberText.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <fstream>
#include <string>
#include <unordered_set>

// Material cards carry their own units, so the values are written from the
// storage system (pascal, kg/m^3, per kelvin) in the units the cards use.
// The card format has no key for compressive yield; it is left out.

namespace
{
// Identifiers of the card format's property models.
constexpr char LINEAR_ELASTIC_MODEL[] = "7b561d1d-fb9b-44f6-9da9-56a4f74d7536";
constexpr char THERMAL_MODEL[] = "9959d007-a970-4ea7-bae4-3eb1b8b883c7";
// Divides stored pascals: 200000000000 Pa becomes 200000 MPa.
constexpr double PASCAL_PER_MPA = 1000000.0;

// An empty unit also drops the space, so a Poisson ratio is a bare number. pszUnit must not be
// null, as its first character is read.
std::string Quantity(double dValue, const char* pszUnit)
{
    return PlainDecimalText(dValue) + (*pszUnit ? " " : "") + pszUnit;
}

// The card's file name: the type name with characters that are unsafe in
// file names replaced, numbered when a name (in any case) is taken.
class CCardNames
{
public:
    // Names are unique within one object only. "Al/Cu" gives "Al_Cu.FCMat"; a later "al:cu"
    // becomes "al_cu", which is taken when case is ignored, and gives "al_cu_2.FCMat".
    std::string Take(const std::string& strType)
    {
        std::string base;
        for (const char c : strType)
        {
            // std::isalnum is undefined for negative values, which a plain char can hold for bytes
            // of non-ASCII text.
            const auto u = static_cast<unsigned char>(c);
            base += std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ' ' ? c : '_';
        }
        // Prevents a nameless file, a hidden one, and the special names "." and "..": ".." becomes
        // "_..".
        if (base.empty() || base.front() == '.')
            base = "_" + base;
        std::string name = base;
        // A successful insert both ends the search and reserves the name, so numbered names are
        // checked against later types as well.
        for (int n = 2; !m_taken.insert(Folded(name)).second; ++n)
            name = base + "_" + std::to_string(n);
        return name + ".FCMat";
    }

private:
    static std::string Folded(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Folded names without the extension. Ignoring case matters on file systems where "Steel" and
    // "steel" are the same file.
    std::unordered_set<std::string> m_taken;
};

std::string CardText(const CExportType& type, const CValues& stored)
{
    YAML::Emitter card;
    card << YAML::BeginDoc << YAML::Comment("Written by vorlin-tool export") << YAML::BeginMap;
    card << YAML::Key << "General" << YAML::Value << YAML::BeginMap;
    card << YAML::Key << "Name" << YAML::Value << YAML::DoubleQuoted << type.pRecord->GetType();
    card << YAML::Key << "Description" << YAML::Value << YAML::DoubleQuoted
         << type.pFirstEntry->GetDescription();
    card << YAML::EndMap;
    card << YAML::Key << "Models" << YAML::Value << YAML::BeginMap;
    card << YAML::Key << "LinearElastic" << YAML::Value << YAML::BeginMap;
    // Writes into whichever map is open at the time, so the order of the calls and of BeginMap and
    // EndMap decides the section a key lands in. Double quotes keep numbers with units as strings.
    const auto entry = [&card](const char* pszKey, const std::string& text) {
        card << YAML::Key << pszKey << YAML::Value << YAML::DoubleQuoted << text;
    };
    entry("UUID", LINEAR_ELASTIC_MODEL);
    entry("YoungsModulus", Quantity(stored[PROP_ELASTIC_MODULUS] / PASCAL_PER_MPA, "MPa"));
    entry("PoissonRatio", Quantity(stored[PROP_POISSON_RATIO], ""));
    entry("Density", Quantity(stored[PROP_MASS_DENSITY], "kg/m^3"));
    entry("YieldStrength", Quantity(stored[PROP_TENSILE_YIELD] / PASCAL_PER_MPA, "MPa"));
    entry("UltimateTensileStrength",
          Quantity(stored[PROP_TENSILE_ULTIMATE] / PASCAL_PER_MPA, "MPa"));
    entry("CompressiveStrength",
          Quantity(stored[PROP_COMPRESSIVE_ULTIMATE] / PASCAL_PER_MPA, "MPa"));
    card << YAML::EndMap;
    card << YAML::Key << "Thermal" << YAML::Value << YAML::BeginMap;
    entry("UUID", THERMAL_MODEL);
    entry("ThermalExpansionCoefficient", Quantity(stored[PROP_THERMAL_EXPANSION], "m/m/K"));
    // Closes Thermal, Models and the outermost map, in that order.
    card << YAML::EndMap << YAML::EndMap << YAML::EndMap;
    // The emitter does not throw on a misplaced token; it only records the error, so it is asked
    // once at the end.
    if (!card.good())
        throw CCommandError("the material card of \"" + std::string(type.pRecord->GetType()) +
                            "\" cannot be written: " + card.GetLastError());
    return std::string(card.c_str()) + "\n";
}
}  // namespace

std::size_t WriteFcmatExport(CExportSource& source, const std::filesystem::path& folder)
{
    std::error_code error;
    // The error code keeps this call from throwing. Its result is not used, because the folder may
    // exist already; the directory test below decides.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        throw CCommandError(folder.string() + ": not a folder and cannot be made one");
    // Starts empty on each export and does not look at the folder, so a repeated export replaces
    // cards of the same name instead of numbering new ones.
    CCardNames names;
    std::size_t nCards = 0;
    for (const CExportType& type : source.TypesInTreeOrder())
    {
        const std::filesystem::path file = folder / names.Take(type.pRecord->GetType());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << CardText(type, source.ValuesOf(*type.pRecord));
        // Closed before the test so that a failure while flushing counts too. The exception ends
        // the export, and cards written earlier stay in the folder.
        out.close();
        if (!out)
            throw CCommandError(file.string() + ": cannot be written");
        ++nCards;
    }
    return nCards;
}
