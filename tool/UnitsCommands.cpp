/*
 * Lists the quantities of the unit systems and converts a single number between two systems. The
 * registering functions bind options to a shared struct, and the parser checks system and slot
 * numbers before a callback runs. The run functions rely on that and look up systems and slots
 * without a test of their own. Each run builds its own CUnitSystemSet, so the commands share no
 * state.
 */
#include "tool/UnitsCommands.h"

#include "formats/CommandSupport.h"
#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/NumberText.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

// CLI::Range includes both ends, hence the count less one as the highest index.
const CLI::Range SYSTEM_RANGE(0, UNIT_SYSTEM_COUNT - 1);
const CLI::Range SLOT_RANGE(0, QUANTITY_COUNT - 1);

constexpr int NAME_COLUMN = 27;
constexpr int LABEL_COLUMN = 25;

struct UnitsOptions
{
    // Empty means every system; a plain 0 could not say so, as it is a valid index.
    std::optional<int> system;
    bool bJson = false;
};

struct ConvertOptions
{
    int nFrom = 0;
    int nTo = 0;
    int nSlot = 0;
    // Kept as text so that RunConvert works from the digits as typed, not from a double already
    // rounded by the parser.
    std::string value;
};

std::vector<int> ChosenSystems(const UnitsOptions& options)
{
    if (options.system)
        return {*options.system};
    std::vector<int> systems;
    for (int nIndex = 0; nIndex < UNIT_SYSTEM_COUNT; ++nIndex)
        systems.push_back(nIndex);
    return systems;
}

Json SystemJson(CUnitSystem& system)
{
    Json quantities = Json::array();
    for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
    {
        CQuantity& quantity = *system.GetQuantity(nSlot);
        quantities.push_back({{"slot", nSlot},
                              {"name", quantity.m_szName},
                              {"label", quantity.GetLabel()},
                              {"factor", quantity.m_dFactor}});
    }
    return {{"index", system.m_nIndex}, {"name", system.m_szName}, {"quantities", quantities}};
}

void PrintSystemText(CUnitSystem& system)
{
    // The heading "  Slot  " is 8 characters wide, like the 6 for the number and the 2 spaces
    // after it in the rows below. Header and rows use the same column constants and must change
    // together.
    std::cout << "System " << system.m_nIndex << ": " << system.m_szName << '\n'
              << std::left << "  Slot  " << std::setw(NAME_COLUMN) << "Quantity"
              << std::setw(LABEL_COLUMN) << "Label" << "Factor\n";
    for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
    {
        CQuantity& quantity = *system.GetQuantity(nSlot);
        // Alignment stays set on the stream, while a width holds for one item only; so the row
        // switches to right for the number and back to left for the texts.
        std::cout << std::right << std::setw(6) << nSlot << "  " << std::left
                  << std::setw(NAME_COLUMN) << quantity.m_szName << std::setw(LABEL_COLUMN)
                  << quantity.GetLabel() << ShortestText(quantity.m_dFactor) << '\n';
    }
}

void RunUnits(const UnitsOptions& options)
{
    CUnitSystemSet systems;
    if (options.bJson)
    {
        Json list = Json::array();
        for (const int nIndex : ChosenSystems(options))
            list.push_back(SystemJson(*systems.Get(nIndex)));
        std::cout << JsonText(list) << '\n';
        return;
    }
    // Empty for the first system, then a line break, which leaves a blank line between two tables
    // but none before the first or after the last.
    const char* pszSeparator = "";
    for (const int nIndex : ChosenSystems(options))
    {
        std::cout << pszSeparator;
        PrintSystemText(*systems.Get(nIndex));
        pszSeparator = "\n";
    }
}

void RunConvert(const ConvertOptions& options)
{
    // The whole text is one number, converted as written.
    CDecimalNumber value;
    // Thrown inside the parser's callback, so a bad number is reported like any other bad
    // argument.
    if (!value.Read(options.value))
        throw CLI::ValidationError("VALUE", "not a number: " + options.value);
    CUnitSystemSet systems;
    CUnitSystem* pTo = systems.Get(options.nTo);
    const double dResult =
        ConvertDecimalValue(systems.Get(options.nFrom), pTo, options.nSlot, value, nullptr);
    // Text can be a well-formed number and still give a result that a double cannot hold. The test
    // comes before any output, so a failed conversion prints no result.
    if (CExactScale::RangeOf(value, dResult) != CExactScale::Range::Fits)
        throw CLI::ValidationError("VALUE", options.value + " is beyond the range of a double");
    std::cout << ShortestText(dResult) << ' ' << GetQuantityLabel(pTo, options.nSlot) << '\n';
}

void AddUnits(CLI::App& app)
{
    auto options = std::make_shared<UnitsOptions>();
    CLI::App* pCommand = app.add_subcommand(
        "units", "List the quantities of the unit systems: slot, name, label and factor");
    pCommand->add_option("N", options->system, "Only this unit system")->check(SYSTEM_RANGE);
    pCommand->add_flag("--json", options->bJson, "Write JSON");
    pCommand->callback([options] { RunUnits(*options); });
}

void AddConvert(CLI::App& app)
{
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* pCommand = app.add_subcommand(
        "convert", "Convert a value of one quantity from one unit system to another");
    pCommand->add_option("FROM", options->nFrom, "Source unit system")
        ->required()
        ->check(SYSTEM_RANGE);
    pCommand->add_option("TO", options->nTo, "Target unit system")
        ->required()
        ->check(SYSTEM_RANGE);
    pCommand->add_option("SLOT", options->nSlot, "Quantity slot")
        ->required()
        ->check(SLOT_RANGE);
    // The field is a string, which the help would show as TEXT; the type name changes the help and
    // checks nothing.
    pCommand->add_option("VALUE", options->value, "Value in the source system's unit")
        ->required()
        ->type_name("NUMBER");
    pCommand->callback([options] { RunConvert(*options); });
}

} // namespace

void AddUnitsCommands(CLI::App& app)
{
    AddUnits(app);
    AddConvert(app);
}
