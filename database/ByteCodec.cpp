/*
 * Measures text in fixed-width fields, where a full field may have no terminator.
 */
#include "database/ByteCodec.h"

namespace ByteCodec
{
std::size_t BoundedLength(const char* pszText, std::size_t nMax)
{
    const void* pEnd = std::memchr(pszText, '\0', nMax);
    return pEnd ? static_cast<std::size_t>(static_cast<const char*>(pEnd) - pszText) : nMax;
}
}  // namespace ByteCodec
