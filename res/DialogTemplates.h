#pragma once

#include "framework/DialogTemplate.h"

#include <span>

// Every dialog template of the program, as data.
std::span<const fw::DialogTemplate* const> DialogTemplates();
