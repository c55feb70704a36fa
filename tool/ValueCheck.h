#pragma once

// Warnings about implausible values: each shared type's stored values
// against simple rules of physics and of units. Reads only.

#include "formats/CommandSupport.h"

#include <vector>

class CMatDatabase;

// One warning per broken rule, in tree order of the types: kind "value",
// type, path, property, value (stored, in SI) and rule.
std::vector<Json> CheckValues(const CMatDatabase& database);

// The warning as one line of text.
std::string ValueWarningText(const Json& warning);
