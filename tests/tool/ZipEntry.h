#pragma once

// One file of a zip archive (an xlsx workbook, an ods sheet), read for a
// test: stored or deflated, as office suites and libxlsxwriter write them.

#include <filesystem>
#include <optional>
#include <string>

// The entry's bytes, or nothing when the archive cannot be read or has no
// entry of that name.
std::optional<std::string> ReadZipEntry(const std::filesystem::path& archive, const std::string& strName);
