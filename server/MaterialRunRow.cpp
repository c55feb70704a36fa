/*
 * Decodes the five columns of one copied row by position and refuses lists that one shared index
 * could not walk together.
 */
#include "server/MaterialRunRow.h"

#include "server/CopyRowReader.h"

std::optional<CMaterialRunRow> CMaterialRunRow::Read(const CCopyRowReader& copy)
{
    CMaterialRunRow row{copy.Int32(0), copy.Int32(1), copy.ByteaArray(2), copy.ByteaArray(3), copy.Int32Array(4)};
    if (row.types.empty() || row.types.size() != row.descriptions.size() || row.types.size() != row.recordIds.size())
        return std::nullopt;
    return row;
}
