#pragma once

// Threads: any; each object is used by one thread at a time.

// Each type new to a library takes one record of its data file, whose
// int32 offsets address a fixed number of them: a file that names more
// types is refused at the material that names one too many, before the
// rest of it is read.

#include "formats/ImportFile.h"

#include <cstddef>
#include <span>
#include <string>
#include <unordered_set>

class CImportTypeLimit
{
public:
    // The records a data file can hold.
    static const std::size_t MAX_TYPES;

    // The materials read so far, the last one just now; throws
    // CCommandError naming that one when its type is one too many.
    void Count(std::span<const CImportMaterial> materials);

private:
    // The types seen, gathered only once the materials outnumber MAX_TYPES
    // (fewer materials cannot name too many types).
    std::unordered_set<std::string> m_types;
};
