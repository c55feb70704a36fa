#pragma once

// The row readers both SQLite loaders share: each fills the peer's structs
// from one table and throws std::runtime_error on a row that breaks the tree.

#include "bench/SqlitePeer.h"

#include <cstddef>

class CSqlitePeerConnection;
class CSqlitePeerStatement;

namespace SqlitePeerRows
{
void LoadCategories(CSqlitePeerConnection& db, SqlitePeer::Library& library);
// Each category's children, by position.
void LinkCategories(SqlitePeer::Library& library);
void LoadRecords(CSqlitePeerConnection& db, SqlitePeer::Library& library);
// One row of "SELECT id, category, position, type, description, record".
SqlitePeer::Material MaterialOf(const CSqlitePeerStatement& row, int nCategories, int nRecords);
// The row count a table's dense ids promise: a look-up, not a scan.
std::size_t RowsOf(CSqlitePeerConnection& db, const char* pszSql);
void Expect(bool bHolds, const char* pszWhat);
}  // namespace SqlitePeerRows
