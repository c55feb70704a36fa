#pragma once

// LibreOffice run headless, to check what a real spreadsheet makes of an
// export. A test that needs it skips where it is not installed, except in
// CI (CI=true), where it fails.

#include "tests/helpers/SkipOutsideCi.h"

#include <filesystem>
#include <string>

namespace OfficeSuite
{
bool Available();
std::string Missing();

// Converts the file into the folder with "soffice --headless --convert-to"
// (a format such as "ods" or "csv"), with a user profile of its own in the
// folder; returns the converted file, or an empty path with the reason in
// strError.
std::filesystem::path Convert(const std::filesystem::path& file, const std::string& strFormat,
                              const std::filesystem::path& folder, std::string& strError);
}  // namespace OfficeSuite

// Skips a test without LibreOffice, but never in CI, where it fails.
#define REQUIRE_OFFICE_SUITE()                      \
    do                                              \
    {                                               \
        if (!OfficeSuite::Available())              \
            SKIP_OUTSIDE_CI(OfficeSuite::Missing()); \
    } while (false)
