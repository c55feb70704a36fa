/*
 * Builds index content in memory: IndexHeader makes the 32000-byte start, and the append functions
 * add records behind it in the order the reader will meet them.
 */
#pragma once

#include "database/ByteCodec.h"

#include <cstdint>
#include <vector>

// Index and data files built byte by byte, for tests that need a file the
// engine would not write itself.
namespace IndexBytes
{
using Bytes = std::vector<unsigned char>;

// nMaterials is a flag, not a count: 1 announces a chain of materials, however long.
inline void AppendCategory(Bytes& file, const char* pszName, int nNext, int nChild, int nMaterials)
{
    unsigned char record[32];
    ByteCodec::PutText(record, 20, pszName);
    ByteCodec::PutInt32(record + 20, nNext);
    ByteCodec::PutInt32(record + 24, nChild);
    ByteCodec::PutInt32(record + 28, nMaterials);
    file.insert(file.end(), record, record + sizeof record);
}

inline void AppendMaterial(Bytes& file, const char* pszType, std::int32_t nStored,
                           std::int32_t nOffset, bool bFollows)
{
    // The fields end at byte 113; zeroing keeps the last three bytes defined.
    unsigned char record[116] = {};
    ByteCodec::PutText(record, 20, pszType);
    ByteCodec::PutText(record + 20, 84, "described");
    ByteCodec::PutInt32(record + 104, nStored);
    ByteCodec::PutInt32(record + 108, nOffset);
    record[112] = bFollows ? 1 : 0;
    file.insert(file.end(), record, record + sizeof record);
}

inline Bytes IndexHeader(std::int32_t nRootFlag = 1, std::int32_t nVersion = 300)
{
    // The root flag must be 1 if a category record follows.
    Bytes file(32000, 0);
    ByteCodec::PutInt32(file.data() + 104, nRootFlag);
    ByteCodec::PutInt32(file.data() + 112, nVersion);
    return file;
}
}  // namespace IndexBytes
