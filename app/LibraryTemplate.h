#pragma once

#include "framework/MultiDocTemplate.h"

#include <memory>

class CLibraryServices;

// The document template of a library (resource 129): a CVorlinDoc, handed
// what the program shares, in a CChildFrame whose first view is the
// category tree.
std::unique_ptr<fw::MultiDocTemplate> CreateLibraryTemplate(CLibraryServices& services);
