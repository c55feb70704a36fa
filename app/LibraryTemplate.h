#pragma once

#include "framework/MultiDocTemplate.h"

#include <memory>

// The document template of a library (resource 129): a CVorlinDoc in a
// CChildFrame whose first view is the category tree.
std::unique_ptr<fw::MultiDocTemplate> CreateLibraryTemplate();
