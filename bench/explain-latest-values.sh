#!/usr/bin/env bash
# The server's own time for the views of values, by EXPLAIN ANALYZE:
#   SELECT * FROM vorlin.latest_values WHERE library = NAME
# for the 100,000-material benchmark library, held to
#   SELECT * FROM vorlin.materials WHERE library_id = ID AND version = LATEST
# (the same materials from the view of schema version 4, without paths,
# values or text). The library is published VERSIONS times (default 3), and
# the sample library once beside it, so that the views choose among several
# versions and libraries. The two statements run in turn after a warm-up;
# the figures are the medians of the reported execution times, the ratio
# the median of the ratios within each turn (target at most 2). One plan of
# each is printed at the end.
#
#   bench/explain-latest-values.sh [-n RUNS] [-v VERSIONS] [-s SERVER] BUILD_DIR
#
# BUILD_DIR is a Release build with vorlin-tool and vorlin-tool-server.
# Without -s the script runs itself beside a server of its own
# (scripts/with-postgres.sh, flushing as a real server does unless
# VORLIN_PG_FSYNC says otherwise), which is removed at the end. With -s
# SERVER (a socket folder, or a URI that psql takes; the password from
# ~/.pgpass or PGPASSWORD) it publishes there as "vorlin-bench-values",
# and the versions stay.
#
# The library is read where it is, $VORLIN_BENCH_DIR/lib100000 (default
# /tmp/vorlin-bench; generated there by vorlin_sqlite_peer when missing).
set -eu

ARGS=("$@")
RUNS=11
VERSIONS=3
SERVER=
NAME=vorlin-bench-values
usage() { echo "usage: $0 [-n RUNS] [-v VERSIONS] [-s SERVER] BUILD_DIR" >&2; exit 2; }
while getopts n:v:s: option; do
  case $option in
    n) RUNS=$OPTARG ;;
    v) VERSIONS=$OPTARG ;;
    s) SERVER=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
BUILD=$1
TOOL=$BUILD/vorlin-tool
. "$(dirname "$0")/server-bench-setup.sh"
check_server_programs "$BUILD"
use_own_server_unless_given "${ARGS[@]}"
PSQL=psql
[ -n "${VORLIN_TEST_PGBIN:-}" ] && [ -x "$VORLIN_TEST_PGBIN/psql" ] && PSQL=$VORLIN_TEST_PGBIN/psql
# A socket folder is a host for psql; a URI is taken as it is.
case $SERVER in
  /*) CONNECT=(-h "$SERVER") ;;
  *) CONNECT=(-d "$SERVER") ;;
esac
sql() { "$PSQL" "${CONNECT[@]}" -X -q -A -t -v ON_ERROR_STOP=1 -c "$1"; }

VORLIN_BENCH_DIR=${VORLIN_BENCH_DIR:-/tmp/vorlin-bench}
SOURCE=$VORLIN_BENCH_DIR/lib100000
if [ ! -f "$SOURCE.idx" ] || [ ! -f "$SOURCE.mat" ]; then
  PEER=$BUILD/vorlin_sqlite_peer
  [ -x "$PEER" ] || { echo "$0: $SOURCE is missing and $PEER to generate it too" >&2; exit 2; }
  mkdir -p "$VORLIN_BENCH_DIR"
  VORLIN_BENCH_DIR=$VORLIN_BENCH_DIR "$PEER" --generate 100000 >/dev/null
fi

for _ in $(seq "$VERSIONS"); do
  "$TOOL" publish "$SOURCE" --to "$SERVER" --name "$NAME" >/dev/null
done
SAMPLE=$BUILD/examples/sample-library
[ -f "$SAMPLE.idx" ] && "$TOOL" publish "$SAMPLE" --to "$SERVER" --name vorlin-bench-sample >/dev/null
sql "ANALYZE vorlin.libraries, vorlin.versions, vorlin.categories, vorlin.material_runs, vorlin.records"
ID=$(sql "SELECT id FROM vorlin.libraries WHERE name = '$NAME'")
LATEST=$(sql "SELECT max(number) FROM vorlin.versions WHERE library_id = $ID")
VIEW="SELECT * FROM vorlin.latest_values WHERE library = '$NAME'"
BASE="SELECT * FROM vorlin.materials WHERE library_id = $ID AND version = $LATEST"

execution_ms() {
  sql "EXPLAIN (ANALYZE) $1" | sed -n 's/^Execution Time: \([0-9.]*\) ms$/\1/p'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf 'machine: %s, %s cores; %s turns after one warm-up; %s versions of %s\n' \
  "$(uptime | sed 's/.*load/load/')" "$(nproc)" "$RUNS" "$VERSIONS" "$NAME"
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
execution_ms "$VIEW" >/dev/null
execution_ms "$BASE" >/dev/null
for _ in $(seq "$RUNS"); do
  view=$(execution_ms "$VIEW")
  base=$(execution_ms "$BASE")
  echo "$view" >>"$SCRATCH/view"
  echo "$base" >>"$SCRATCH/base"
  awk -v v="$view" -v b="$base" 'BEGIN { print v / b }' >>"$SCRATCH/ratio"
done
printf 'latest_values: %s ms, materials: %s ms (medians of EXPLAIN ANALYZE execution times)\n' \
  "$(median <"$SCRATCH/view")" "$(median <"$SCRATCH/base")"
printf 'latest_values/materials, median of the turns: %s (turns %s to %s; target at most 2)\n' \
  "$(median <"$SCRATCH/ratio")" "$(sort -n "$SCRATCH/ratio" | head -1)" "$(sort -n "$SCRATCH/ratio" | tail -1)"
printf '\n%s\n' "$VIEW"
sql "EXPLAIN (ANALYZE) $VIEW"
printf '\n%s\n' "$BASE"
sql "EXPLAIN (ANALYZE) $BASE"
