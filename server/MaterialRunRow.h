#pragma once

// Threads: any; a row is a plain value (read it on its reader's thread).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CCopyRowReader;

// One row of a version's materials as the server sends them: a run of one
// category's materials from a place in its list, their type names,
// descriptions and record numbers side by side. The texts point into the
// reader's current row.
struct CMaterialRunRow
{
    std::int32_t nCategory = 0;
    std::int32_t nPosition = 0;
    std::vector<std::optional<std::string_view>> types;
    std::vector<std::optional<std::string_view>> descriptions;
    std::vector<std::int32_t> recordIds;

    // The reader's current row; none when it names no material or its
    // three lists differ in length.
    static std::optional<CMaterialRunRow> Read(const CCopyRowReader& copy);
};
