#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMatCategory;
class CMatDatabase;

// Where a category stands in its library's tree: from the root down, the
// place of each category among its siblings with its name. It finds the
// category again in a tree read anew, as long as the tree is as it was
// (the names are checked on the way).
class CCategoryAddress
{
public:
    // The root's address is empty.
    static CCategoryAddress Of(const CMatCategory* pCategory);

    // The category, or nullptr when the tree has none at this address.
    CMatCategory* Find(const CMatDatabase& database) const;

    bool IsRoot() const { return m_levels.empty(); }
    CCategoryAddress Parent() const;
    // The category's place among its siblings and its name (the root's: 0, "").
    std::uint32_t Place() const;
    const std::string& Name() const;
    // The same place under another name (after a rename).
    CCategoryAddress Renamed(const std::string& name) const;

    std::size_t MemoryBytes() const;

private:
    struct Level
    {
        std::uint32_t nPlace = 0;
        std::string strName;
    };
    std::vector<Level> m_levels;
};
