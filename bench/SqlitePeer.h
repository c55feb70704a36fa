#pragma once

// The benchmark's library held in an SQLite database, loaded into plain
// structs: the peer that opening a library is measured against.
//
// Tables: categories (id, parent, name, position), materials (id, category,
// position, type, description, record) and shared_records (id, type, the nine
// time fields, check_in, the eight property values). Ids are dense from 0;
// a shared record's id is its slot in the library's data file.

#include <cstdint>
#include <string>
#include <vector>

namespace SqlitePeer
{
inline constexpr int kNameSize = 20;
inline constexpr int kDescriptionSize = 84;
inline constexpr int kTimeFields = 9;
inline constexpr int kValues = 8;

struct Category
{
    int parent = -1;  // index into Library::categories; -1 for the root
    int position = 0;
    std::string name;
    std::vector<int> children;   // category indexes, by position
    std::vector<int> materials;  // material indexes, by position
};

struct Material
{
    int category = 0;
    int position = 0;
    int record = 0;  // index into Library::records
    char type[kNameSize] = {};
    char description[kDescriptionSize] = {};
};

struct SharedRecord
{
    char type[kNameSize] = {};
    char checkIn[kNameSize] = {};
    std::int32_t time[kTimeFields] = {};
    double values[kValues] = {};
};

struct Library
{
    std::vector<Category> categories;  // the root first
    std::vector<Material> materials;
    std::vector<SharedRecord> records;
};

// Loads every row of the database at path; throws std::runtime_error with
// SQLite's message, or on a row that breaks the tree.
Library Load(const std::string& path);

// The library's counts as one line of JSON.
std::string SummaryJson(const Library& library);
}  // namespace SqlitePeer
