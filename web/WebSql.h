#pragma once

// The statements the catalogue sends besides those of a pull. Each is a
// constant: values travel as parameters, never inside the text.

namespace WebSql
{
// Every session of the catalogue: a statement that runs longer than the
// limit (in milliseconds, $1) is cancelled, and every transaction is read
// only, so that nothing sent on it could write.
inline constexpr char SET_UP_SESSION[] =
    "SELECT set_config('statement_timeout', $1, false), "
    "set_config('default_transaction_read_only', 'on', false), "
    "set_config('application_name', 'vorlin-web', false)";

// Each library with its latest version: number, time (UTC), who published
// it and its material count.
inline constexpr char LIST_LIBRARIES[] =
    "SELECT l.name, v.number, to_char(v.published_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), "
    "v.published_by, v.material_count "
    "FROM vorlin.libraries AS l "
    "JOIN LATERAL (SELECT w.number, w.published_at, w.published_by, w.material_count FROM vorlin.versions AS w "
    "WHERE w.library_id = l.id ORDER BY w.number DESC LIMIT 1) AS v ON true "
    "ORDER BY l.name";

// What the session's role may change, each a column: superuser, creating
// schemas in the database, creating in schema vorlin, changing rows of a
// table or view of vorlin.
inline constexpr char ROLE_RIGHTS[] =
    "SELECT r.rolsuper, has_database_privilege(current_database(), 'CREATE'), "
    "coalesce(has_schema_privilege(to_regnamespace('vorlin')::oid, 'CREATE'), false), "
    "EXISTS (SELECT 1 FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace "
    "WHERE n.nspname = 'vorlin' AND c.relkind IN ('r', 'p', 'v') "
    "AND has_table_privilege(c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE')), current_user "
    "FROM pg_roles AS r WHERE r.rolname = current_user";
}  // namespace WebSql
