#pragma once

#include "framework/MultiDocTemplate.h"

#include <memory>

// The document template of a library (resource 129): the kind of document,
// of its window and of the window's first view.
std::unique_ptr<fw::MultiDocTemplate> CreateLibraryTemplate();
