#!/usr/bin/env bash
# Whole processes, the way a user meets them: `vorlin-tool publish LIB --to
# SERVER --name NAME` against `vorlin-tool export LIB --format csv --output
# FILE` of the 100,000-material benchmark library (both write every value).
# The two run in turn (publish, export, publish, ...) after one warm-up
# each; the figures are medians, the ratio the median of the ratios within
# each turn, so that a machine whose speed drifts still compares like with
# like. Times come from bash's own clock and rusage, to the millisecond;
# user and sys are the tool's own, the server's work shows in the wall time.
#
#   bench/compare-publish-with-export.sh [-n RUNS] [-s SERVER] [-N NAME] BUILD_DIR
#
# BUILD_DIR is a Release build with vorlin-tool and vorlin-tool-server.
# Without -s the script runs itself beside a server of its own
# (scripts/with-postgres.sh, flushing as a real server does unless
# VORLIN_PG_FSYNC says otherwise), which is removed at the end. With -s
# SERVER (a URI or a socket folder, the password from ~/.pgpass or
# PGPASSWORD) it publishes there: each turn adds a version of NAME
# (default vorlin-bench), and the versions stay.
#
# The library is read where it is, $VORLIN_BENCH_DIR/lib100000 (default
# /tmp/vorlin-bench; generated there by vorlin_sqlite_peer when missing),
# through links in a scratch folder that also takes the exported file, so
# that nothing is written beside it.
set -eu

ARGS=("$@")
RUNS=11
SERVER=
NAME=vorlin-bench
usage() { echo "usage: $0 [-n RUNS] [-s SERVER] [-N NAME] BUILD_DIR" >&2; exit 2; }
while getopts n:s:N: option; do
  case $option in
    n) RUNS=$OPTARG ;;
    s) SERVER=$OPTARG ;;
    N) NAME=$OPTARG ;;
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

VORLIN_BENCH_DIR=${VORLIN_BENCH_DIR:-/tmp/vorlin-bench}
SOURCE=$VORLIN_BENCH_DIR/lib100000
if [ ! -f "$SOURCE.idx" ] || [ ! -f "$SOURCE.mat" ]; then
  PEER=$BUILD/vorlin_sqlite_peer
  [ -x "$PEER" ] || { echo "$0: $SOURCE is missing and $PEER to generate it too" >&2; exit 2; }
  mkdir -p "$VORLIN_BENCH_DIR"
  VORLIN_BENCH_DIR=$VORLIN_BENCH_DIR "$PEER" --generate 100000 >/dev/null
fi
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
LIB=$SCRATCH/lib100000
ln -s "$SOURCE.idx" "$LIB.idx"
ln -s "$SOURCE.mat" "$LIB.mat"
CSV=$SCRATCH/lib100000.csv

# One run of a command: appends "wall user sys" to a file; a failing
# command stops the benchmark with its message.
timed() {
  local out=$1 times
  shift
  if ! times=$( { TIMEFORMAT='%3R %3U %3S'; time "$@" >/dev/null 2>"$SCRATCH/stderr"; } 2>&1 ); then
    echo "$0: failed: $*" >&2
    cat "$SCRATCH/stderr" >&2
    exit 1
  fi
  echo "$times" >>"$out"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

column() {
  awk -v c="$2" '{ print $c }' "$1"
}

load() {
  uptime | sed 's/.*load/load/'
}

printf 'machine: %s, %s cores; %s turns after one warm-up; server %s\n' "$(load)" "$(nproc)" "$RUNS" "$SERVER"
: >"$SCRATCH/publish"
: >"$SCRATCH/export"
i=0
while [ "$i" -le "$RUNS" ]; do
  # The first turn warms the page cache (and makes the server's tables)
  # and is not counted.
  suffix=; [ "$i" -eq 0 ] && suffix=.warm
  timed "$SCRATCH/publish$suffix" "$TOOL" publish "$LIB" --to "$SERVER" --name "$NAME"
  timed "$SCRATCH/export$suffix" "$TOOL" export "$LIB" --format csv --output "$CSV"
  i=$((i + 1))
done

printf '%-8s %9s %9s %9s\n' command 'wall ms' 'user ms' 'sys ms'
for command in publish export; do
  f=$SCRATCH/$command
  awk -v c="$command" -v w="$(column "$f" 1 | median)" -v u="$(column "$f" 2 | median)" \
      -v s="$(column "$f" 3 | median)" \
      'BEGIN { printf "%-8s %9.1f %9.1f %9.1f\n", c, w * 1000, u * 1000, s * 1000 }'
done
ratio=$(paste -d ' ' "$SCRATCH/publish" "$SCRATCH/export" | awk '$4 > 0 { print $1 / $4 }' | median)
lowest=$(paste -d ' ' "$SCRATCH/publish" "$SCRATCH/export" | awk '$4 > 0 { print $1 / $4 }' | sort -n | head -1)
highest=$(paste -d ' ' "$SCRATCH/publish" "$SCRATCH/export" | awk '$4 > 0 { print $1 / $4 }' | sort -n | tail -1)
awk -v r="$ratio" -v lo="$lowest" -v hi="$highest" \
  'BEGIN { printf "publish/export wall, median of the turns: %.2f (turns %.2f to %.2f; target at most 3)\n", r, lo, hi }'
printf 'machine at the end: %s\n' "$(load)"
