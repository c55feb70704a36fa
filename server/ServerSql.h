#pragma once

// Threads: any; constant statements.

// Every statement sent to the server. Each is a constant: values travel as
// parameters, never inside the text.

#include <array>
#include <cstddef>
#include <string_view>

namespace ServerSql
{
// The schema's own version, for later migrations. A server is made at
// version 1 and migrated from there, so that every server has one shape.
inline constexpr int SCHEMA_VERSION = 6;

// Serializes the creation of the schema between publishers.
inline constexpr char LOCK_SCHEMA[] = "SELECT pg_advisory_xact_lock(7370161027312)";

inline constexpr char SCHEMA_EXISTS[] = "SELECT to_regclass('vorlin.schema_version') IS NOT NULL";

inline constexpr char READ_SCHEMA_VERSION[] = "SELECT max(version) FROM vorlin.schema_version";

// Version 1. Names, descriptions and check-in names are byte strings that
// need not be UTF-8, hence bytea. Rows of one version are written in one
// transaction, so the bulk tables carry no foreign keys of their own.
inline constexpr char CREATE_SCHEMA[] = R"SQL(
CREATE SCHEMA IF NOT EXISTS vorlin;
CREATE TABLE vorlin.schema_version (
    version integer NOT NULL
);
CREATE TABLE vorlin.libraries (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name text NOT NULL UNIQUE
);
CREATE TABLE vorlin.versions (
    library_id bigint NOT NULL REFERENCES vorlin.libraries (id),
    number integer NOT NULL,
    published_at timestamptz NOT NULL DEFAULT now(),
    published_by text NOT NULL DEFAULT session_user,
    unit_system integer NOT NULL,
    format_version integer NOT NULL,
    category_count integer NOT NULL,
    material_count integer NOT NULL,
    record_count integer NOT NULL,
    PRIMARY KEY (library_id, number)
);
CREATE TABLE vorlin.categories (
    library_id bigint NOT NULL,
    version integer NOT NULL,
    id integer NOT NULL,
    parent_id integer,
    position integer NOT NULL,
    name bytea NOT NULL,
    PRIMARY KEY (library_id, version, id)
);
CREATE TABLE vorlin.materials (
    library_id bigint NOT NULL,
    version integer NOT NULL,
    category_id integer NOT NULL,
    position integer NOT NULL,
    type bytea NOT NULL,
    description bytea NOT NULL,
    record_id integer NOT NULL,
    PRIMARY KEY (library_id, version, category_id, position)
);
CREATE TABLE vorlin.records (
    library_id bigint NOT NULL,
    version integer NOT NULL,
    id integer NOT NULL,
    type bytea NOT NULL,
    updated timestamp,
    updated_fields integer[] NOT NULL,
    check_in bytea NOT NULL,
    elastic_modulus double precision NOT NULL,
    thermal_expansion double precision NOT NULL,
    poisson_ratio double precision NOT NULL,
    tensile_yield double precision NOT NULL,
    compressive_yield double precision NOT NULL,
    tensile_ultimate double precision NOT NULL,
    compressive_ultimate double precision NOT NULL,
    mass_density double precision NOT NULL,
    block bytea NOT NULL,
    PRIMARY KEY (library_id, version, id)
)
)SQL";

// Version 2: a block is stored as its rows, each without its trailing
// zeros and null when it is all zeros, since most of a block is. Records
// stored whole by version 1 stay as they are.
inline constexpr char MIGRATE_TO_2[] = R"SQL(
ALTER TABLE vorlin.records
    ALTER COLUMN block DROP NOT NULL,
    ADD COLUMN block_rows bytea[],
    ADD CONSTRAINT records_block_stored_once CHECK ((block IS NULL) <> (block_rows IS NULL));
UPDATE vorlin.schema_version SET version = 2
)SQL";

// Version 3: every record's whole block of 9744 bytes, whichever way it is
// stored, for those who read the server with SQL: its rows each filled up
// with zeros to 336 bytes (a null row is 336 zeros), or the block stored
// whole, filled up with zeros when it is a prefix. Stored rows that are
// not a block's, which a pull refuses, show as a null block. The view
// depends on both columns: a migration that changes them replaces it.
inline constexpr char MIGRATE_TO_3[] = R"SQL(
CREATE VIEW vorlin.record_blocks AS
SELECT r.library_id, r.version, r.id,
    CASE
        WHEN r.block_rows IS NULL AND length(r.block) <= 9744 THEN
            r.block || substring(zeros.block FROM 1 FOR 9744 - length(r.block))
        WHEN array_ndims(r.block_rows) = 1 AND cardinality(r.block_rows) = 29 THEN (
            SELECT string_agg(coalesce(u.stored, ''::bytea) ||
                                  substring(zeros.block_row FROM 1 FOR greatest(336 - coalesce(length(u.stored), 0), 0)),
                              ''::bytea ORDER BY u.n)
            FROM unnest(r.block_rows) WITH ORDINALITY AS u (stored, n)
            HAVING every(coalesce(length(u.stored), 0) <= 336))
    END AS block
FROM vorlin.records AS r,
    (SELECT decode(repeat('00', 336), 'hex') AS block_row, decode(repeat('00', 9744), 'hex') AS block) AS zeros;
UPDATE vorlin.schema_version SET version = 3
)SQL";

// Statements made of pieces that several share, joined when compiled.
template <std::size_t... N>
consteval std::array<char, (N + ...) - sizeof...(N) + 1> JoinedSql(const char (&... parts)[N])
{
    std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
    std::size_t nAt = 0;
    for (const std::string_view part : {std::string_view(parts, N - 1)...})
        for (const char c : part)
            joined[nAt++] = c;
    return joined;
}

// The end of a migration's loop over the rights g (name, privilege_type,
// grantee, is_grantable) that it grants on its new tables and views.
inline constexpr char GRANT_EACH[] = R"SQL(    LOOP
        EXECUTE format('GRANT %s ON %s TO %s%s', g.privilege_type, g.name,
                       CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE g.grantee::regrole::text END,
                       CASE WHEN g.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
    END LOOP;
END $$;
)SQL";

// Version 4: a category's materials are stored as runs of up to
// MATERIALS_PER_RUN, one row each holding the run's types, descriptions
// and records as arrays in their order, a material's position being its
// run's first plus its place in the arrays. A row per material made its
// storing most of a publish's time: a heap tuple and an index entry each,
// and several times the bytes. The materials stored by row before stay
// as they are, in material_rows; the view materials shows both, a row
// per material as before, for those who read the server with SQL.
// Whoever was granted rights on the old table gets the same on the new
// table and view, so that the roles that published and pulled before
// still do.
inline constexpr auto MIGRATE_TO_4_TEXT = JoinedSql(R"SQL(
ALTER TABLE vorlin.materials RENAME TO material_rows;
ALTER INDEX vorlin.materials_pkey RENAME TO material_rows_pkey;
CREATE TABLE vorlin.material_runs (
    library_id bigint NOT NULL,
    version integer NOT NULL,
    category_id integer NOT NULL,
    first_position integer NOT NULL,
    types bytea[] NOT NULL,
    descriptions bytea[] NOT NULL,
    record_ids integer[] NOT NULL,
    PRIMARY KEY (library_id, version, category_id, first_position),
    CONSTRAINT material_runs_aligned CHECK (
        cardinality(types) = cardinality(record_ids) AND cardinality(descriptions) = cardinality(record_ids))
);
CREATE VIEW vorlin.materials AS
SELECT library_id, version, category_id, position, type, description, record_id
FROM vorlin.material_rows
UNION ALL
SELECT r.library_id, r.version, r.category_id, r.first_position + (u.n - 1)::integer, u.type, u.description,
    u.record_id
FROM vorlin.material_runs AS r,
    unnest(r.types, r.descriptions, r.record_ids) WITH ORDINALITY AS u (type, description, record_id, n);
DO $$
DECLARE
    g record;
BEGIN
    FOR g IN
        SELECT n.name, a.privilege_type, a.grantee, a.is_grantable
        FROM (VALUES ('vorlin.material_rows', 'vorlin.material_runs'), ('vorlin.material_rows', 'vorlin.materials'))
                 AS n (old_name, name),
            pg_class AS c, aclexplode(c.relacl) AS a
        WHERE c.oid = n.old_name::regclass AND a.grantee <> c.relowner
)SQL", GRANT_EACH, R"SQL(UPDATE vorlin.schema_version SET version = 4
)SQL");
inline constexpr const char* MIGRATE_TO_4 = MIGRATE_TO_4_TEXT.data();

// Pieces of the statements below that read a version's materials with
// their paths and values as the views of values show them, inside a
// lateral join of a version v: the columns of the views and the join they
// take them from, the categories' paths as text, the columns of a material
// m and its record r, and the version's records.
inline constexpr char VALUES_VIEW_HEAD[] = R"SQL(SELECT l.name AS library, v.number AS version, x.path, x.type, x.description, x.updated, x.check_in,
    x.elastic_modulus, x.thermal_expansion, x.poisson_ratio, x.tensile_yield, x.compressive_yield,
    x.tensile_ultimate, x.compressive_ultimate, x.mass_density
FROM vorlin.libraries AS l
JOIN vorlin.versions AS v ON v.library_id = l.id
CROSS JOIN LATERAL (
)SQL";
inline constexpr char CATEGORY_PATHS[] = R"SQL(    WITH RECURSIVE tree (id, path) AS (
        SELECT c.id, c.name FROM vorlin.categories AS c
        WHERE c.library_id = v.library_id AND c.version = v.number AND c.parent_id IS NULL
        UNION ALL
        SELECT c.id, tree.path || '/'::bytea || c.name
        FROM tree JOIN vorlin.categories AS c ON c.parent_id = tree.id
        WHERE c.library_id = v.library_id AND c.version = v.number),
    paths AS (SELECT id, vorlin.utf8_text(path) AS path FROM tree)
)SQL";
inline constexpr char VALUE_COLUMNS[] = R"SQL(vorlin.utf8_text(m.type) AS type, vorlin.utf8_text(m.description) AS description,
        r.updated, vorlin.utf8_text(r.check_in) AS check_in,
        nullif(r.elastic_modulus, 0) AS elastic_modulus, nullif(r.thermal_expansion, 0) AS thermal_expansion,
        nullif(r.poisson_ratio, 0) AS poisson_ratio, nullif(r.tensile_yield, 0) AS tensile_yield,
        nullif(r.compressive_yield, 0) AS compressive_yield, nullif(r.tensile_ultimate, 0) AS tensile_ultimate,
        nullif(r.compressive_ultimate, 0) AS compressive_ultimate, nullif(r.mass_density, 0) AS mass_density
)SQL";
inline constexpr char VERSION_RECORDS[] = R"SQL(    JOIN (SELECT * FROM vorlin.records WHERE library_id = v.library_id AND version = v.number OFFSET 0) AS r
        ON r.id = m.record_id)SQL";

// Version 5: each material of every version with its category's path and
// its record's values as columns, for those who read the server with SQL:
// material_values, and latest_values for the latest version of each
// library. A value of 0 is one never set, NULL here. Names are bytes that
// need not be UTF-8; they show as text with each byte that begins no
// well-formed UTF-8 sequence replaced by U+FFFD (the bytes themselves stay
// in the tables). Each version's rows are read by a subquery of their own,
// so that the tables are searched by the version's key whatever the
// planner thinks of the views around them; the records join by hashing.
// Whoever was granted rights on the views before gets the same on these.
inline constexpr auto MIGRATE_TO_5_TEXT = JoinedSql(R"SQL(
CREATE FUNCTION vorlin.repaired_utf8(bytes bytea) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
    repaired bytea := ''::bytea;
    total integer := length(bytes);
    at integer := 0;
    lead integer;
    width integer;
    low integer;
    high integer;
    k integer;
    whole boolean;
BEGIN
    WHILE at < total LOOP
        lead := get_byte(bytes, at);
        width := CASE WHEN lead BETWEEN 1 AND 127 THEN 1 WHEN lead BETWEEN 194 AND 223 THEN 2
                      WHEN lead BETWEEN 224 AND 239 THEN 3 WHEN lead BETWEEN 240 AND 244 THEN 4 ELSE 0 END;
        -- No overlong forms, no surrogates, nothing past U+10FFFF.
        low := CASE lead WHEN 224 THEN 160 WHEN 240 THEN 144 ELSE 128 END;
        high := CASE lead WHEN 237 THEN 159 WHEN 244 THEN 143 ELSE 191 END;
        whole := width > 0 AND at + width <= total;
        k := 1;
        WHILE whole AND k < width LOOP
            whole := get_byte(bytes, at + k) BETWEEN CASE WHEN k = 1 THEN low ELSE 128 END
                                                 AND CASE WHEN k = 1 THEN high ELSE 191 END;
            k := k + 1;
        END LOOP;
        IF whole THEN
            repaired := repaired || substring(bytes FROM at + 1 FOR width);
            at := at + width;
        ELSE
            repaired := repaired || decode('efbfbd', 'hex');
            at := at + 1;
        END IF;
    END LOOP;
    RETURN repaired;
END
$$;
-- Plain ASCII (the usual name) is taken as it is; the body is one
-- expression, so that the planner puts it in place of the call.
CREATE FUNCTION vorlin.utf8_text(bytes bytea) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT pg_catalog.convert_from(
    CASE WHEN pg_catalog.strpos(pg_catalog.encode(bytes, 'escape'), pg_catalog.chr(92)) = 0 THEN bytes
         ELSE vorlin.repaired_utf8(bytes) END,
    'UTF8')
$$;
CREATE VIEW vorlin.material_values AS
)SQL", VALUES_VIEW_HEAD, R"SQL()SQL", CATEGORY_PATHS, R"SQL(    SELECT m.path, )SQL", VALUE_COLUMNS, R"SQL(    FROM (SELECT p.path, t.type, t.description, t.record_id
          FROM vorlin.material_rows AS t JOIN paths AS p ON p.id = t.category_id
          WHERE t.library_id = v.library_id AND t.version = v.number
          UNION ALL
          SELECT p.path, u.type, u.description, u.record_id
          FROM vorlin.material_runs AS t JOIN paths AS p ON p.id = t.category_id,
              unnest(t.types, t.descriptions, t.record_ids) AS u (type, description, record_id)
          WHERE t.library_id = v.library_id AND t.version = v.number) AS m
)SQL", VERSION_RECORDS, R"SQL(
    OFFSET 0) AS x;
CREATE VIEW vorlin.latest_values AS
SELECT * FROM vorlin.material_values AS mv
WHERE mv.version = (SELECT max(w.number) FROM vorlin.versions AS w JOIN vorlin.libraries AS n ON n.id = w.library_id
                    WHERE n.name = mv.library);
DO $$
DECLARE
    view_name text;
    g record;
BEGIN
    FOREACH view_name IN ARRAY ARRAY['vorlin.material_values', 'vorlin.latest_values'] LOOP
        EXECUTE format('COMMENT ON VIEW %s IS %L', view_name,
                       CASE view_name WHEN 'vorlin.material_values'
                           THEN 'Each material of every published version, with its values; NULL where a value is not set'
                           ELSE 'Each material of the latest version of each library, with its values; NULL where a value is not set' END);
        EXECUTE format('COMMENT ON COLUMN %s.library IS %L', view_name, 'name of the library on the server');
        EXECUTE format('COMMENT ON COLUMN %s.version IS %L', view_name, 'version number, 1 for the first publish');
        EXECUTE format('COMMENT ON COLUMN %s.path IS %L', view_name, 'category path from the root, names separated by /');
        EXECUTE format('COMMENT ON COLUMN %s.type IS %L', view_name, 'material type name');
        EXECUTE format('COMMENT ON COLUMN %s.description IS %L', view_name, 'description of the material');
        EXECUTE format('COMMENT ON COLUMN %s.updated IS %L', view_name,
                       'last write of the values, in the local time of whoever wrote them (no time zone)');
        EXECUTE format('COMMENT ON COLUMN %s.check_in IS %L', view_name, 'check-in name of the last write');
        EXECUTE format('COMMENT ON COLUMN %s.elastic_modulus IS %L', view_name, 'modulus of elasticity in Pa');
        EXECUTE format('COMMENT ON COLUMN %s.thermal_expansion IS %L', view_name,
                       'coefficient of thermal expansion in 1/K');
        EXECUTE format('COMMENT ON COLUMN %s.poisson_ratio IS %L', view_name, 'Poisson''s ratio, in 1 (no unit)');
        EXECUTE format('COMMENT ON COLUMN %s.tensile_yield IS %L', view_name, 'tensile yield strength in Pa');
        EXECUTE format('COMMENT ON COLUMN %s.compressive_yield IS %L', view_name, 'compressive yield strength in Pa');
        EXECUTE format('COMMENT ON COLUMN %s.tensile_ultimate IS %L', view_name, 'ultimate tensile strength in Pa');
        EXECUTE format('COMMENT ON COLUMN %s.compressive_ultimate IS %L', view_name,
                       'ultimate compressive strength in Pa');
        EXECUTE format('COMMENT ON COLUMN %s.mass_density IS %L', view_name, 'mass density in kg/m^3');
    END LOOP;
    FOR g IN
        SELECT DISTINCT n.name, a.privilege_type, a.grantee, a.is_grantable
        FROM (VALUES ('vorlin.materials'), ('vorlin.record_blocks')) AS o (old_name),
            (VALUES ('vorlin.material_values'), ('vorlin.latest_values')) AS n (name),
            pg_class AS c, aclexplode(c.relacl) AS a
        WHERE c.oid = o.old_name::regclass AND a.grantee <> c.relowner
)SQL", GRANT_EACH, R"SQL(UPDATE vorlin.schema_version SET version = 5
)SQL");
inline constexpr const char* MIGRATE_TO_5 = MIGRATE_TO_5_TEXT.data();

// Version 6: what the views of values show is stored by the publish, a
// row per run of materials as in material_runs, each material an element
// of an array of the composite type material_value, its texts already
// valid UTF-8 and its unset values NULL. The views read these rows alone:
// putting the paths, records and texts together at every read made them
// four times as slow as the materials view. The versions published before
// are filled here from their tables, as the views of version 5 showed
// them. The views keep their names, columns, comments and rights; whoever
// was granted rights on material_runs gets the same on value_runs, so
// that the roles that published before still do. The table is made first,
// so that the rows filled in already take the compression it is given.
inline constexpr char MIGRATE_TO_6[] = R"SQL(
CREATE TYPE vorlin.material_value AS (
    type text,
    description text,
    updated timestamp,
    check_in text,
    elastic_modulus double precision,
    thermal_expansion double precision,
    poisson_ratio double precision,
    tensile_yield double precision,
    compressive_yield double precision,
    tensile_ultimate double precision,
    compressive_ultimate double precision,
    mass_density double precision
);
CREATE TABLE vorlin.value_runs (
    library_id bigint NOT NULL,
    version integer NOT NULL,
    category_id integer NOT NULL,
    first_position integer NOT NULL,
    path text NOT NULL,
    materials vorlin.material_value[] NOT NULL,
    PRIMARY KEY (library_id, version, category_id, first_position)
)
)SQL";

inline constexpr auto FILL_VALUE_RUNS_TEXT = JoinedSql(R"SQL(
INSERT INTO vorlin.value_runs (library_id, version, category_id, first_position, path, materials)
SELECT x.library_id, x.version, x.category_id, min(x.position), min(x.path),
    array_agg(ROW(x.type, x.description, x.updated, x.check_in, x.elastic_modulus, x.thermal_expansion,
                  x.poisson_ratio, x.tensile_yield, x.compressive_yield, x.tensile_ultimate,
                  x.compressive_ultimate, x.mass_density)::vorlin.material_value ORDER BY x.position)
FROM vorlin.versions AS v
CROSS JOIN LATERAL (
)SQL", CATEGORY_PATHS, R"SQL(    SELECT v.library_id, v.number AS version, m.category_id, m.position, m.path,
        )SQL", VALUE_COLUMNS, R"SQL(    FROM (SELECT t.category_id, t.position, p.path, t.type, t.description, t.record_id
          FROM vorlin.material_rows AS t JOIN paths AS p ON p.id = t.category_id
          WHERE t.library_id = v.library_id AND t.version = v.number
          UNION ALL
          SELECT t.category_id, t.first_position + (u.n - 1)::integer, p.path, u.type, u.description, u.record_id
          FROM vorlin.material_runs AS t JOIN paths AS p ON p.id = t.category_id,
              unnest(t.types, t.descriptions, t.record_ids) WITH ORDINALITY AS u (type, description, record_id, n)
          WHERE t.library_id = v.library_id AND t.version = v.number) AS m
)SQL", VERSION_RECORDS, R"SQL() AS x
GROUP BY x.library_id, x.version, x.category_id, x.position / 1024;
CREATE OR REPLACE VIEW vorlin.material_values AS
)SQL", VALUES_VIEW_HEAD, R"SQL(    SELECT t.path, u.*
    FROM vorlin.value_runs AS t, unnest(t.materials) AS u
    WHERE t.library_id = v.library_id AND t.version = v.number
    OFFSET 0) AS x;
DO $$
DECLARE
    g record;
BEGIN
    FOR g IN
        SELECT 'vorlin.value_runs' AS name, a.privilege_type, a.grantee, a.is_grantable
        FROM pg_class AS c, aclexplode(c.relacl) AS a
        WHERE c.oid = 'vorlin.material_runs'::regclass AND a.grantee <> c.relowner
)SQL", GRANT_EACH, R"SQL(UPDATE vorlin.schema_version SET version = 6
)SQL");
inline constexpr const char* FILL_VALUE_RUNS = FILL_VALUE_RUNS_TEXT.data();

inline constexpr int MATERIALS_PER_RUN = 1024;

// lz4 stores a long block in a fraction of the space at a fraction of the
// default compression's cost. Servers without it (before version 14, or
// built without lz4) keep the default.
inline constexpr char SAVEPOINT_COMPRESSION[] = "SAVEPOINT vorlin_compression";
inline constexpr char COMPRESS_BLOCKS[] =
    "ALTER TABLE vorlin.records ALTER COLUMN block SET COMPRESSION lz4, "
    "ALTER COLUMN block_rows SET COMPRESSION lz4";
inline constexpr char COMPRESS_VALUE_RUNS[] = "ALTER TABLE vorlin.value_runs ALTER COLUMN materials SET COMPRESSION lz4";
inline constexpr char COMPRESS_MATERIAL_RUNS[] =
    "ALTER TABLE vorlin.material_runs ALTER COLUMN types SET COMPRESSION lz4, "
    "ALTER COLUMN descriptions SET COMPRESSION lz4, ALTER COLUMN record_ids SET COMPRESSION lz4";
inline constexpr char RELEASE_COMPRESSION[] = "RELEASE SAVEPOINT vorlin_compression";
inline constexpr char UNDO_COMPRESSION[] = "ROLLBACK TO SAVEPOINT vorlin_compression";

inline constexpr char SET_SCHEMA_VERSION[] = "INSERT INTO vorlin.schema_version VALUES ($1)";

inline constexpr char ADD_LIBRARY[] =
    "INSERT INTO vorlin.libraries (name) VALUES ($1) ON CONFLICT (name) DO NOTHING";

// Holds the library's row until the transaction ends, so that two
// publishers of one name number their versions one after the other.
inline constexpr char LOCK_LIBRARY[] = "SELECT id FROM vorlin.libraries WHERE name = $1 FOR UPDATE";

inline constexpr char FIND_LIBRARY[] = "SELECT id FROM vorlin.libraries WHERE name = $1";

inline constexpr char NEXT_VERSION[] =
    "SELECT coalesce(max(number), 0) + 1 FROM vorlin.versions WHERE library_id = $1";

inline constexpr char ADD_VERSION[] =
    "INSERT INTO vorlin.versions (library_id, number, unit_system, format_version, "
    "category_count, material_count, record_count) VALUES ($1, $2, $3, $4, $5, $6, $7)";

inline constexpr char LATEST_VERSION[] =
    "SELECT max(number) FROM vorlin.versions WHERE library_id = $1";

inline constexpr char READ_VERSION[] =
    "SELECT unit_system, category_count, material_count, record_count FROM vorlin.versions "
    "WHERE library_id = $1 AND number = $2";

inline constexpr char LIST_VERSIONS[] =
    "SELECT number, to_char(published_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), "
    "published_by, unit_system, category_count, material_count, record_count "
    "FROM vorlin.versions WHERE library_id = $1 ORDER BY number";

inline constexpr char COPY_CATEGORIES_IN[] =
    "COPY vorlin.categories (library_id, version, id, parent_id, position, name) "
    "FROM STDIN (FORMAT binary)";

inline constexpr char COPY_MATERIALS_IN[] =
    "COPY vorlin.material_runs (library_id, version, category_id, first_position, types, descriptions, "
    "record_ids) FROM STDIN (FORMAT binary)";

// The composite type of a value run's elements, whose number a binary copy
// names.
inline constexpr char MATERIAL_VALUE_TYPE[] = "SELECT 'vorlin.material_value'::regtype::oid";

// The texts of the value runs are UTF-8 whatever the client's encoding.
inline constexpr char TEXTS_IN_UTF8[] = "SET LOCAL client_encoding TO 'UTF8'";

inline constexpr char COPY_VALUE_RUNS_IN[] =
    "COPY vorlin.value_runs (library_id, version, category_id, first_position, path, materials) "
    "FROM STDIN (FORMAT binary)";

inline constexpr char COPY_RECORDS_IN[] =
    "COPY vorlin.records (library_id, version, id, type, updated, updated_fields, check_in, "
    "elastic_modulus, thermal_expansion, poisson_ratio, tensile_yield, compressive_yield, "
    "tensile_ultimate, compressive_ultimate, mass_density, block_rows) FROM STDIN (FORMAT binary)";

// COPY takes no parameters: the version to read is set as two settings
// of the transaction (parameters of set_config), which the COPY queries
// read back.
inline constexpr char CHOOSE_VERSION[] =
    "SELECT set_config('vorlin.library_id', $1, true), set_config('vorlin.version', $2, true)";

inline constexpr char COPY_CATEGORIES_OUT[] =
    "COPY (SELECT id, parent_id, position, name FROM vorlin.categories "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer ORDER BY id) "
    "TO STDOUT (FORMAT binary)";

// The materials as runs in their order, whichever table holds them: a
// material stored as a row of its own is a run of one.
inline constexpr char COPY_MATERIALS_OUT[] =
    "COPY (SELECT category_id, position, ARRAY[type], ARRAY[description], ARRAY[record_id] "
    "FROM vorlin.material_rows "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer "
    "UNION ALL "
    "SELECT category_id, first_position, types, descriptions, record_ids FROM vorlin.material_runs "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer ORDER BY 1, 2) "
    "TO STDOUT (FORMAT binary)";

// The same from a server before version 4, which stored a row per material.
inline constexpr char COPY_MATERIALS_OUT_3[] =
    "COPY (SELECT category_id, position, ARRAY[type], ARRAY[description], ARRAY[record_id] "
    "FROM vorlin.materials "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer ORDER BY category_id, position) "
    "TO STDOUT (FORMAT binary)";

// A record's block is either column: whole (or a prefix, the rest zeros)
// in block, or by rows in block_rows. The value columns follow, in the
// order of RecordColumns::VALUE_ROWS, so that a pull can hold the block to
// them.
inline constexpr char COPY_RECORDS_OUT[] =
    "COPY (SELECT id, type, updated_fields, check_in, block, block_rows, elastic_modulus, "
    "thermal_expansion, poisson_ratio, tensile_yield, compressive_yield, tensile_ultimate, "
    "compressive_ultimate, mass_density FROM vorlin.records "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer ORDER BY id) "
    "TO STDOUT (FORMAT binary)";

// The eight values of each record, for a comparison of versions.
inline constexpr char COPY_RECORD_VALUES_OUT[] =
    "COPY (SELECT id, elastic_modulus, thermal_expansion, poisson_ratio, tensile_yield, compressive_yield, "
    "tensile_ultimate, compressive_ultimate, mass_density FROM vorlin.records "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer ORDER BY id) "
    "TO STDOUT (FORMAT binary)";

// The same from a server still at version 1, which a reader leaves as it is.
inline constexpr char COPY_RECORDS_OUT_1[] =
    "COPY (SELECT id, type, updated_fields, check_in, block, NULL::bytea[], elastic_modulus, "
    "thermal_expansion, poisson_ratio, tensile_yield, compressive_yield, tensile_ultimate, "
    "compressive_ultimate, mass_density FROM vorlin.records "
    "WHERE library_id = current_setting('vorlin.library_id')::bigint "
    "AND version = current_setting('vorlin.version')::integer ORDER BY id) "
    "TO STDOUT (FORMAT binary)";

inline constexpr char BEGIN_PUBLISH[] = "BEGIN ISOLATION LEVEL READ COMMITTED";
inline constexpr char BEGIN_SNAPSHOT[] = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
inline constexpr char COMMIT[] = "COMMIT";
inline constexpr char ROLLBACK[] = "ROLLBACK";
}  // namespace ServerSql
