#pragma once

#include "units/UnitSystem.h"

// Threads: any; pure functions and constants.

// Fills a system constructed with index nSystem (0 to 4) and its name: every
// slot receives its quantity name and the terms of that system, numerator
// terms first, each side in the order the label lists them. 0 for an index
// outside 0 to 4 or a system without its quantity table.
int FillUnitSystem(CUnitSystem& system, int nSystem);
