/*
 * Reads a field as a 64-bit integer and insists on the whole text: 42 passes, while 42x, an
 * overflow or a null's empty text throws.
 */
#include "server/PgResult.h"

#include "server/ServerError.h"

#include <charconv>

std::int64_t CPgResult::Integer(int nRow, int nColumn) const
{
    const char* pszText = PQgetvalue(m_pResult, nRow, nColumn);
    const char* pszEnd = pszText + PQgetlength(m_pResult, nRow, nColumn);
    std::int64_t nValue = 0;
    const auto [pStop, error] = std::from_chars(pszText, pszEnd, nValue);
    if (error != std::errc{} || pStop != pszEnd)
        throw CServerError("the server sent a number that is not one");
    return nValue;
}
