#pragma once

#include "database/ValueRules.h"

#include <string>
#include <vector>

class CUnitSystem;

// The question the property sheet asks before it keeps values that break a
// rule: a lead-in, one line for each finding with the values in pDisplay's
// units as the sheet shows them (findings hold values in pStorage's), then
// "Keep these values?".
std::string ValueQuestionText(const std::vector<CValueFinding>& findings, CUnitSystem* pStorage,
                              CUnitSystem* pDisplay);
