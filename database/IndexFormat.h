#pragma once

// Threads: any; pure functions and constants.

// Layout of the index file: a header inside a reserved area of
// INDEX_RESERVED_SIZE bytes, then the category tree in traversal order as
// category records, each followed by the records of its materials.

#include "database/ByteCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace IndexFormat
{
constexpr int INDEX_HEADER_SIZE = 116;
constexpr int INDEX_RESERVED_SIZE = 32000;
constexpr int HEADER_NAME_SIZE = 50;
constexpr int OFFSET_DELETED = 100;
constexpr int OFFSET_ROOT_FLAG = 104;
constexpr int OFFSET_UNIT_SYSTEM = 108;
constexpr int OFFSET_VERSION = 112;

constexpr int CATEGORY_RECORD_SIZE = 32;
constexpr int CATEGORY_NAME_SIZE = 20;
constexpr int OFFSET_HAS_NEXT = 20;
constexpr int OFFSET_HAS_CHILD = 24;
constexpr int OFFSET_HAS_MATERIALS = 28;

constexpr int MATERIAL_RECORD_SIZE = 116;
constexpr int TYPE_FIELD_SIZE = 20;
constexpr int OFFSET_DESCRIPTION = 20;
constexpr int DESCRIPTION_FIELD_SIZE = 84;
constexpr int OFFSET_STORED_SIZE = 104;
constexpr int OFFSET_DATA_OFFSET = 108;
constexpr int OFFSET_FOLLOWS = 112;
// The longest texts a material record holds: each field keeps a zero.
constexpr std::size_t MAX_TYPE_BYTES = TYPE_FIELD_SIZE - 1;
constexpr std::size_t MAX_DESCRIPTION_BYTES = DESCRIPTION_FIELD_SIZE - 1;

// One material's record. Decoded, the texts point into the record's bytes.
struct CMaterialRecord
{
    std::string_view type;
    std::string_view description;
    std::int32_t nStoredSize = -1;
    std::int32_t nDataOffset = -1;
    // Another material of the same category follows this one.
    bool bFollows = false;
};

// Writes MATERIAL_RECORD_SIZE bytes; texts are cut to their fields.
void EncodeMaterialRecord(unsigned char* pRecord, const CMaterialRecord& material);
CMaterialRecord DecodeMaterialRecord(const unsigned char* pRecord);
}  // namespace IndexFormat

// The fields of the index header that carry meaning. The two name fields
// are written empty and ignored on reading.
struct CIndexHeader
{
    std::int32_t m_nDeleted = 0;
    std::int32_t m_nRootFlag = 0;
    std::int32_t m_nUnitSystem = 0;
    std::int32_t m_nVersion = 0;

    void Encode(unsigned char* pBytes) const
    {
        using namespace IndexFormat;
        for (int i = 0; i < INDEX_HEADER_SIZE; ++i)
            pBytes[i] = 0;
        ByteCodec::PutInt32(pBytes + OFFSET_DELETED, m_nDeleted);
        ByteCodec::PutInt32(pBytes + OFFSET_ROOT_FLAG, m_nRootFlag);
        ByteCodec::PutInt32(pBytes + OFFSET_UNIT_SYSTEM, m_nUnitSystem);
        ByteCodec::PutInt32(pBytes + OFFSET_VERSION, m_nVersion);
    }

    void Decode(const unsigned char* pBytes)
    {
        using namespace IndexFormat;
        m_nDeleted = ByteCodec::GetInt32(pBytes + OFFSET_DELETED);
        m_nRootFlag = ByteCodec::GetInt32(pBytes + OFFSET_ROOT_FLAG);
        m_nUnitSystem = ByteCodec::GetInt32(pBytes + OFFSET_UNIT_SYSTEM);
        m_nVersion = ByteCodec::GetInt32(pBytes + OFFSET_VERSION);
    }
};
