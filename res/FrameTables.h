#pragma once

#include "framework/AcceleratorTemplate.h"
#include "framework/MenuTemplate.h"
#include "framework/ToolBarTemplate.h"

#include <span>

// Menus 128 (no document open) and 129 (a document window active).
std::span<const fw::MenuTemplate* const> MenuTables();
// Accelerator table 128.
std::span<const fw::AcceleratorTemplate* const> AcceleratorTables();
// Toolbar 128.
std::span<const fw::ToolBarTemplate* const> ToolBarTables();
