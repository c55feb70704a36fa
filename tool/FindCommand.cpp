/*
 * Implements the find subcommand: it selects materials by conditions, category and name, and
 * prints them in tree order or ranked by a material index. RunFind opens the library, has
 * BuildFilter turn the options into a CMaterialFilter and runs it; the found list then goes to
 * WriteText or WriteJson, or to RunRanking when --rank is given. Found values stay in the storage
 * system until they are printed, where a CValueConverter brings them to the system of --system.
 * The found entries are pointers, so the database has to outlive the printing.
 */
#include "tool/FindCommand.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/IndexRanking.h"
#include "selection/MaterialFilter.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "formats/MaterialValues.h"
#include "formats/MessageText.h"
#include "units/NumberText.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct CFindArgs
{
    std::string strLibrary;
    std::vector<std::string> conditions;
    std::string strIn;
    std::string strName;
    bool bJson = false;
    // Serves two ends: the unit of condition values typed without one, and the system of the
    // printed values.
    int nSystem = STORAGE_SYSTEM;
    std::string strRank;  // a material index, or none
    // Zero can only mean that --top was not given, since the option's check refuses it.
    std::size_t nTop = 0;  // 0: every ranked material
};

// Applies to the text output only; JSON carries the index value unrounded.
constexpr int RANK_DIGITS = 4;

// Describes by hand what CPropertyCondition::Parse and CMaterialIndex::Parse accept, so a new
// operator, unit or symbol there has to be added here too.
const char FIND_HELP[] =
    "Conditions (--where, any number, all must hold): PROPERTY OP VALUE [UNIT]\n"
    "  OP: <  <=  >  >=  =  or  between A and B (both ends included)\n"
    "  PROPERTY and the unit system 0 units:\n"
    "    elastic_modulus       Pa     (also kPa, MPa, GPa, N/mm^2, psi, ksi, psf)\n"
    "    tensile_yield, compressive_yield, tensile_ultimate, compressive_ultimate: as above\n"
    "    mass_density          kg/m^3 (also g/cm^3, kg/mm^3, lbm/in^3, lbm/ft^3)\n"
    "    thermal_expansion     1/C    (also 1/K, 1/F)\n"
    "    poisson_ratio         no unit\n"
    "  A value without a unit is in the unit of --system. Units may also be written\n"
    "  as the program labels them: (kg)/(m)(m)(m), 1/(C), (psi).\n"
    "  An unset value (0) meets only a condition that asks for 0 (= 0, <= 0, >= 0,\n"
    "  or between with 0 as an end).\n"
    "Example: find LIB --where \"elastic_modulus>=100 GPa\" --where \"mass_density<5000 kg/m^3\"\n"
    "Ranking (--rank INDEX): a product of property powers, highest value first, e.g.\n"
    "  E/rho, sy/rho (light tie), E^0.5/rho, sy^(2/3)/rho (light beam), E^(1/3)/rho, sy^0.5/rho (light plate)\n"
    "  Names: E elastic_modulus, nu poisson_ratio, rho mass_density, alpha thermal_expansion,\n"
    "  sy tensile_yield, syc compressive_yield, su tensile_ultimate, suc compressive_ultimate.\n"
    "  Values in GPa (modulus), MPa (strengths), Mg/m^3, um/(m K); with --system 3 or 4 in Msi,\n"
    "  ksi, lbm/ft^3 or lbm/in^3, uin/(in F). Materials without a value the index needs are left out.";

// Throws CCommandError at the first condition that cannot be read or when the category is unknown,
// so a mistyped option never widens the search. Without --in the whole tree is searched.
CMaterialFilter BuildFilter(const CFindArgs& args, const CMatDatabase& database)
{
    CMaterialFilter filter;
    for (const std::string& strText : args.conditions)
    {
        // Made anew for each text, so nothing from one condition carries over into the next.
        CPropertyCondition condition;
        std::string strError;
        if (!CPropertyCondition::Parse(strText, args.nSystem, condition, strError))
            throw CCommandError("--where " + QuotedForMessage(strText) + ": " + strError);
        filter.AddCondition(condition);
    }
    if (!args.strIn.empty())
    {
        // Points into the database's own tree, so the database must stay open for as long as the
        // filter uses it.
        const CMatCategory* pCategory = FindCategoryPath(database.GetRoot(), args.strIn);
        if (pCategory == nullptr)
            throw CCommandError("--in " + QuotedForMessage(args.strIn) + ": " + args.strLibrary +
                                " has no such category (give the names from the root down, as \"" +
                                (database.GetRoot() ? database.GetRoot()->GetName() : "") + "/Metals\")");
        filter.LimitToCategory(pCategory);
    }
    filter.LimitToNames(args.strName);
    return filter;
}

// The properties the conditions name, in table order; all eight without conditions.
std::vector<std::size_t> ShownProperties(const CMaterialFilter& filter)
{
    // With no conditions every flag starts as true and the loop below has nothing to add. With
    // conditions all start as false, and a property named twice, as in a lower and an upper bound,
    // still shows once.
    std::vector<bool> named(PROPERTY_COUNT, filter.Conditions().empty());
    for (const CPropertyCondition& condition : filter.Conditions())
        named[condition.nProperty] = true;
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (named[i])
            shown.push_back(i);
    return shown;
}

// Prints all eight properties whatever the conditions name, unlike the text output. When nothing
// was found the result is an empty array, so a reader still gets valid JSON.
void WriteJson(const std::vector<CFoundMaterial>& found, const CValueConverter& converter, int nSystem)
{
    Json list = Json::array();
    for (const CFoundMaterial& material : found)
    {
        const CValues values = converter.Convert(material.values);
        Json item;
        item["type"] = material.pEntry->GetType();
        item["path"] = material.pEntry->GetPath();
        item["system"] = nSystem;
        // This reference is last used before the "labels" key is added, so it does not matter if
        // adding a key moves the values already stored in the item.
        Json& valueObject = item["values"] = Json::object();
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            valueObject[PROPERTIES[i].pszKey] = values[i];
        Json& labelObject = item["labels"] = Json::object();
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            labelObject[PROPERTIES[i].pszKey] = converter.Labels()[i];
        // Moves the finished item into the list; valueObject and labelObject must not be used
        // after this.
        list.push_back(std::move(item));
    }
    std::cout << JsonText(list) << '\n';
}

// One line a material: its path and type, then the values the conditions name.
void WriteText(const std::vector<CFoundMaterial>& found, const CValueConverter& converter,
               const std::vector<std::size_t>& shown)
{
    // The lines are gathered and written in one go. Nothing is printed when no material was found,
    // which is not an error.
    std::string out;
    for (const CFoundMaterial& material : found)
    {
        const CValues values = converter.Convert(material.values);
        // No separator goes between the two, because the path brings its own at the end, as in
        // "~\Root\Metals\".
        out.append(material.pEntry->GetPath()).append(material.pEntry->GetType());
        for (const std::size_t i : shown)
        {
            out.append("  ").append(PROPERTIES[i].pszKey).append("=");
            AppendShortestText(out, values[i]);
            // A property without a unit has an empty label, and this avoids a trailing space after
            // its value.
            if (!converter.Labels()[i].empty())
                out.append(" ").append(converter.Labels()[i]);
        }
        out.append("\n");
    }
    std::cout << out;
}

// "~\\...\\Ti-6Al-4V  E^0.5/rho=2.41 GPa^0.5/(Mg/m³)", then the count of those left out.
void WriteRankingText(const CIndexRanking& ranking, std::size_t nShown)
{
    // Depends on the index and the unit system alone, so one text serves all lines.
    const std::string strUnit = ranking.Index().UnitText(ranking.System());
    std::string out;
    // nShown must not exceed the number of ranked materials, as there is no check here; RunRanking
    // caps it.
    for (std::size_t i = 0; i < nShown; ++i)
    {
        const CRankedMaterial& material = ranking.Ranked()[i];
        out.append(material.pEntry->GetPath()).append(material.pEntry->GetType());
        out.append("  ").append(ranking.Index().Text()).append("=");
        out.append(SignificantText(material.dValue, RANK_DIGITS));
        if (!strUnit.empty())
            out.append(" ").append(strUnit);
        out.append("\n");
    }
    // Picks singular or plural: "1 material", "3 materials".
    const auto materials = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " material" : " materials"); };
    // These counts come from the whole ranking and are not shortened by --top, so a short list can
    // be told from one with materials left out.
    if (ranking.LeftOutUnset() > 0)
        out.append(materials(ranking.LeftOutUnset()) + " without a value of the index left out\n");
    if (ranking.LeftOutNotPositive() > 0)
        out.append(materials(ranking.LeftOutNotPositive()) + " with a value below 0 left out\n");
    std::cout << out;
}

// An object rather than the bare array of WriteJson, since the index, its unit and the left-out
// counts apply to the list as a whole.
void WriteRankingJson(const CIndexRanking& ranking, std::size_t nShown, const CValueConverter& converter)
{
    Json out;
    out["index"] = ranking.Index().Text();
    out["unit"] = ranking.Index().UnitText(ranking.System());
    out["system"] = ranking.System();
    // Filled completely before "left_out" is added below, so a move of the stored members at that
    // point does no harm.
    Json& list = out["materials"] = Json::array();
    for (std::size_t i = 0; i < nShown; ++i)
    {
        const CRankedMaterial& material = ranking.Ranked()[i];
        const CValues values = converter.Convert(material.values);
        Json item;
        item["type"] = material.pEntry->GetType();
        item["path"] = material.pEntry->GetPath();
        item["value"] = material.dValue;
        Json& valueObject = item["values"] = Json::object();
        for (std::size_t n = 0; n < PROPERTY_COUNT; ++n)
            valueObject[PROPERTIES[n].pszKey] = values[n];
        Json& labelObject = item["labels"] = Json::object();
        for (std::size_t n = 0; n < PROPERTY_COUNT; ++n)
            labelObject[PROPERTIES[n].pszKey] = converter.Labels()[n];
        list.push_back(std::move(item));
    }
    // Both counts are written even when they are 0, whereas the text output drops such lines.
    out["left_out"] = {{"no_value", ranking.LeftOutUnset()}, {"below_zero", ranking.LeftOutNotPositive()}};
    std::cout << JsonText(out) << '\n';
}

// Ranks only what the filter let through, so --where, --in and --name narrow the field first. An
// index that cannot be parsed ends the command before anything is printed.
void RunRanking(const CFindArgs& args, const std::vector<CFoundMaterial>& found)
{
    CMaterialIndex index;
    std::string strError;
    if (!CMaterialIndex::Parse(args.strRank, index, strError))
        throw CCommandError("--rank " + QuotedForMessage(args.strRank) + ": " + strError);
    // The parsed index is moved into the ranking; from here on it is read through ranking.Index().
    CIndexRanking ranking(std::move(index), args.nSystem);
    // Has to run before Ranked() and the left-out counts are read.
    ranking.Rank(found);
    // With --top 5 and three ranked materials this gives 3; without --top it gives all of them.
    const std::size_t nShown =
        args.nTop > 0 ? std::min(args.nTop, ranking.Ranked().size()) : ranking.Ranked().size();
    // Only the JSON form lists the property values beside the index value, so only it needs a
    // converter.
    if (args.bJson)
        WriteRankingJson(ranking, nShown, CValueConverter(STORAGE_SYSTEM, args.nSystem));
    else
        WriteRankingText(ranking, nShown);
}

void RunFind(const CFindArgs& args)
{
    // Returned as a plain pointer that is not deleted here. The found materials are read through
    // pEntry while printing, so the database must still exist then.
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    CMaterialFilter filter = BuildFilter(args, *pDatabase);
    std::vector<CFoundMaterial> found;
    // A false result means the search itself failed, with the reason in GetFailure(). Finding
    // nothing is a success with an empty list.
    if (!filter.Run(*pDatabase, found))
        throw CCommandError(filter.GetFailure());
    if (!args.strRank.empty())
    {
        RunRanking(args, found);
        return;
    }
    const CValueConverter converter(STORAGE_SYSTEM, args.nSystem);
    if (args.bJson)
        WriteJson(found, converter, args.nSystem);
    else
        WriteText(found, converter, ShownProperties(filter));
}
}  // namespace

void AddFindCommand(CLI::App& app)
{
    // The options store into this object and the callback reads it after this function has
    // returned, so both need it on the heap; the callback's copy keeps it alive.
    auto args = std::make_shared<CFindArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "find", "The materials whose values meet all the conditions, in tree order with their paths");
    pCommand->footer(FIND_HELP);
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    // Each --where takes exactly one text, so it cannot swallow a LIB that follows it, and
    // repeated ones are collected: two --where options give two conditions.
    pCommand->add_option("--where", args->conditions, "a condition: PROPERTY OP VALUE [UNIT]")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    pCommand->add_option("--in", args->strIn,
                         "only this category and its subcategories, names from the root down "
                         "(\"~\\Root\\Metals\\\" or \"Root/Metals\")");
    pCommand->add_option("--name", args->strName, "only type names that contain this text (any case)");
    pCommand->add_flag("--json", args->bJson, "print one line of JSON: every value with its unit");
    pCommand->add_option("--rank", args->strRank,
                         "a material index (E^0.5/rho): the materials by its value, highest first");
    pCommand->add_option("--top", args->nTop, "with --rank: only the first N")
        ->check(CLI::PositiveNumber);
    pCommand
        ->add_option("--system", args->nSystem,
                     "unit system of the values shown and of values given without a unit: 0 SI in "
                     "meter (default), 1 SI in centi-meter, 2 SI in mili-meter, 3 U.S. in feet, "
                     "4 U.S. in inch")
        ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    // The --top check stands here because it depends on two options, which are both known only
    // once parsing is done.
    pCommand->callback([args] {
        if (args->nTop > 0 && args->strRank.empty())
            throw CCommandError("--top needs --rank");
        RunFind(*args);
    });
}
