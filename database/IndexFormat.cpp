#include "database/IndexFormat.h"

#include <algorithm>
#include <cstring>

namespace IndexFormat
{
namespace
{
// A text field: the text cut to leave room for a zero, then zeros.
void PutField(unsigned char* pField, std::size_t nWidth, std::string_view text)
{
    const std::size_t nLength = std::min(text.size(), nWidth - 1);
    std::memcpy(pField, text.data(), nLength);
    std::memset(pField + nLength, 0, nWidth - nLength);
}

std::string_view GetField(const unsigned char* pField, std::size_t nMax)
{
    const char* pszField = reinterpret_cast<const char*>(pField);
    return {pszField, ByteCodec::BoundedLength(pszField, nMax)};
}
}  // namespace

void EncodeMaterialRecord(unsigned char* pRecord, const CMaterialRecord& material)
{
    PutField(pRecord, TYPE_FIELD_SIZE, material.type);
    PutField(pRecord + OFFSET_DESCRIPTION, DESCRIPTION_FIELD_SIZE, material.description);
    ByteCodec::PutInt32(pRecord + OFFSET_STORED_SIZE, material.nStoredSize);
    ByteCodec::PutInt32(pRecord + OFFSET_DATA_OFFSET, material.nDataOffset);
    ByteCodec::PutInt32(pRecord + OFFSET_FOLLOWS, material.bFollows ? 1 : 0);
}

CMaterialRecord DecodeMaterialRecord(const unsigned char* pRecord)
{
    // Only the first byte of the follows field is read, as it always was.
    return {GetField(pRecord, MAX_TYPE_BYTES), GetField(pRecord + OFFSET_DESCRIPTION, MAX_DESCRIPTION_BYTES),
            ByteCodec::GetInt32(pRecord + OFFSET_STORED_SIZE), ByteCodec::GetInt32(pRecord + OFFSET_DATA_OFFSET),
            pRecord[OFFSET_FOLLOWS] != 0};
}
}  // namespace IndexFormat
