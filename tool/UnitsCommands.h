#pragma once

#include <CLI/CLI.hpp>

// Registers "units [N] [--json]" (the quantities of the unit systems) and
// "convert FROM TO SLOT VALUE" (one value from one system to another). Bad
// arguments are reported as CLI::ParseError, for the caller's app.exit().
void AddUnitsCommands(CLI::App& app);
