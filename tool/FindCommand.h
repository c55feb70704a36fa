#pragma once

namespace CLI
{
class App;
}

// find: the materials whose values meet conditions such as
// "elastic_modulus>=100 GPa", in tree order with their paths and values.
void AddFindCommand(CLI::App& app);
