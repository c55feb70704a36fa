#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CBinaryFile;
class CMaterial;

// The eight stored values of the rows of a list, read from the data file
// when they are first wanted: a batch at a time, each batch in the order its
// records lie in the file (records shared by several rows read once), so
// that a large category reads front to back and only what is shown or
// sorted on. A record that cannot be read has no values.
class CPropertyValueCache
{
public:
    using Values = std::array<double, 8>; // in the order of PropertyColumns()

    // Forgets every value; the rows are the materials (owned by the
    // database) of a list, indexed as given.
    void Reset(const std::vector<CMaterial*>* pRows, std::string dataFile);
    // Reads the values of these rows that were not read yet.
    void Read(std::span<const std::uint32_t> rows);
    // Reads every row not read yet.
    void ReadAll();
    // The values of a row read before; nullptr when its record could not be read.
    const Values* Get(std::uint32_t row) const;
    bool IsRead(std::uint32_t row) const;

    // The values of one material: from its loaded block, zeros for an entry
    // never written, else from its record in the open data file; false when
    // the record cannot be read.
    static bool ReadValues(CBinaryFile& file, const CMaterial& material, Values& values);

private:
    enum class State : std::uint8_t
    {
        Unread,
        Read,
        Failed,
    };

    const std::vector<CMaterial*>* m_pRows = nullptr;
    std::string m_strDataFile;
    std::vector<Values> m_values;
    std::vector<State> m_state;
};
