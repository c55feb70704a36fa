#pragma once

#include "framework/ResourceModule.h"

#include <span>

// The program's string table: titles, document strings, status bar texts
// and the command prompts ("prompt\ntooltip").
std::span<const fw::ResourceModule::StringEntry> StringTable();
