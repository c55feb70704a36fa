#!/usr/bin/env bash
# Whole processes, the way a user meets them, in three parts:
#
# info:    `vorlin-tool info LIB --json` against the SQLite loaders of the
#          same library, at 100,000 and 1,000,000 materials, records in
#          traversal and in shuffled order. `sqlite` is the fastest SQLite
#          loader we know (bench/sqlite-peer/best_sqlite.c, built here: the
#          file memory-mapped and opened immutable, a large page cache, the
#          materials read on four connections while the main thread reads
#          the categories and records: `best_sqlite DB 7 4`); `best` and
#          `peer` are vorlin_sqlite_peer --best and the plain peer.
# import:  `vorlin-tool import` of the 100,000-material library's CSV export
#          into a new library, against `dd if=/dev/zero conv=fsync` of as
#          many bytes as the imported data file; then the disk space (du) of
#          the imported data file and of the same file after
#          `vorlin-tool compact`.
# startup: the start-up that every command pays, info of an empty library.
#
# The commands of a part run in turn (info, sqlite, best, peer, info, ...)
# after one warm-up turn, each after a pause; the figures are medians, the
# ratios medians of the ratios within each turn, so that a machine whose
# speed drifts still compares like with like. Peak memory is the largest
# resident size of the process (/usr/bin/time %M); bytes per material divide
# it by the materials. Times come from bash's own clock and rusage, to the
# millisecond. The machine's load is printed first: quote it with the
# figures.
#
#   bench/compare-info-with-sqlite.sh [-n RUNS] [-p SECONDS] [-m "100000 1000000"]
#                                     [-s "info import startup"] BUILD_DIR
#
# BUILD_DIR is a Release build with vorlin-tool and vorlin_sqlite_peer; the
# SQLite loader is compiled into it with ${CC:-cc} (needs the SQLite
# headers: Debian libsqlite3-dev). The libraries (about 2.4 GB for all four)
# are generated on first use in $VORLIN_BENCH_DIR (default /tmp/vorlin-bench)
# and kept there; the import writes its libraries (500 MB each) into a
# scratch folder inside it, on the same file system.
set -eu

RUNS=11
PAUSE=1
SIZES="100000 1000000"
PARTS="info import startup"
usage() { echo "usage: $0 [-n RUNS] [-p SECONDS] [-m SIZES] [-s PARTS] BUILD_DIR" >&2; exit 2; }
while getopts n:p:m:s: option; do
  case $option in
    n) RUNS=$OPTARG ;;
    p) PAUSE=$OPTARG ;;
    m) SIZES=$OPTARG ;;
    s) PARTS=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
BUILD=$1
HERE=$(cd "$(dirname "$0")" && pwd)
TOOL=$BUILD/vorlin-tool
PEER=$BUILD/vorlin_sqlite_peer
LOADER=$BUILD/best_sqlite
for program in "$TOOL" "$PEER"; do
  [ -x "$program" ] || { echo "$0: $program is missing; build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is needed (Debian: time)" >&2; exit 2; }
if [ ! -x "$LOADER" ] || [ "$HERE/sqlite-peer/best_sqlite.c" -nt "$LOADER" ]; then
  "${CC:-cc}" -O2 -o "$LOADER" "$HERE/sqlite-peer/best_sqlite.c" -lsqlite3 -lpthread
fi
VORLIN_BENCH_DIR=${VORLIN_BENCH_DIR:-/tmp/vorlin-bench}
export VORLIN_BENCH_DIR
mkdir -p "$VORLIN_BENCH_DIR"
TIMES=$(mktemp -d)
SCRATCH=$VORLIN_BENCH_DIR/scratch.$$
trap 'rm -rf "$TIMES" "$SCRATCH"' EXIT

wants() {
  case " $PARTS " in *" $1 "*) return 0 ;; *) return 1 ;; esac
}

# One run of a command: appends "wall user sys peakKiB" to a file.
timed() {
  local out=$1 peak times
  shift
  sleep "$PAUSE"
  peak=$(mktemp -p "$TIMES")
  times=$( { TIMEFORMAT='%3R %3U %3S'; time /usr/bin/time -f '%M' -o "$peak" "$@" >/dev/null 2>&1; } 2>&1 )
  echo "$times $(cat "$peak")" >>"$out"
  rm -f "$peak"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

column() {
  awk -v c="$2" '{ print $c }' "$1"
}

# The median of a/b over the runs of two files, line by line.
median_ratio() {
  paste -d ' ' "$1" "$2" | awk -v c="$3" '$(c + 4) > 0 { print $c / $(c + 4) }' | median
}

# A row of figures for the runs in a file; the ratios to the first
# command's runs, "-" for the first itself. Bytes per item: peak / items.
figures() {
  local label=$1 f=$2 first=$3 items=$4 wall_ratio=- peak_ratio=-
  if [ "$f" != "$first" ]; then
    wall_ratio=$(median_ratio "$first" "$f" 1)
    peak_ratio=$(median_ratio "$first" "$f" 4)
  fi
  awk -v l="$label" -v w="$(column "$f" 1 | median)" -v u="$(column "$f" 2 | median)" \
      -v s="$(column "$f" 3 | median)" -v p="$(column "$f" 4 | median)" -v n="$items" \
      -v wr="$wall_ratio" -v pr="$peak_ratio" 'BEGIN {
    if (wr != "-") { wr = sprintf("%.2f", wr); pr = sprintf("%.2f", pr) }
    printf "%-26s %9.1f %9.1f %9.1f %10.1f %9.0f %12s %12s\n",
           l, w * 1000, u * 1000, s * 1000, p / 1024, (n > 0 ? p * 1024 / n : 0), wr, pr }'
}

printf 'machine: %s cores, %s; %s runs each, after one warm-up, each after a pause of %s s\n' \
  "$(nproc)" "$(uptime | sed 's/.*load/load/')" "$RUNS" "$PAUSE"

if wants info; then
  printf '\n%-26s %9s %9s %9s %10s %9s %12s %12s\n' \
    'materials order loader' 'wall ms' 'user ms' 'sys ms' 'peak MiB' 'B/mat' 'info/x wall' 'info/x peak'
  for materials in $SIZES; do
    for order in traversal shuffled; do
      if [ "$order" = shuffled ]; then name=shuffled$materials; flag=shuffled; else name=lib$materials; flag=; fi
      lib=$VORLIN_BENCH_DIR/$name
      # shellcheck disable=SC2086
      [ -f "$lib.sqlite" ] || "$PEER" --generate "$materials" $flag >/dev/null
      for loader in info sqlite best peer; do : >"$TIMES/$name.$loader"; done
      i=0
      while [ $i -le "$RUNS" ]; do
        # The first turn warms the page cache and is not counted.
        suffix=; [ $i -eq 0 ] && suffix=.warm
        timed "$TIMES/$name.info$suffix" "$TOOL" info "$lib" --json
        timed "$TIMES/$name.sqlite$suffix" "$LOADER" "$lib.sqlite" 7 4
        timed "$TIMES/$name.best$suffix" "$PEER" --best "$lib.sqlite"
        timed "$TIMES/$name.peer$suffix" "$PEER" "$lib.sqlite"
        i=$((i + 1))
      done
      for loader in info sqlite best peer; do
        figures "$materials $order $loader" "$TIMES/$name.$loader" "$TIMES/$name.info" "$materials"
      done
      column "$TIMES/$name.info" 1 | median >"$TIMES/$name.info.wall"
    done
  done

  small=; large=; count=0
  for materials in $SIZES; do
    [ -n "$small" ] || small=$materials
    large=$materials
    count=$((count + 1))
  done
  if [ $count -ge 2 ]; then
    for order in traversal shuffled; do
      if [ "$order" = shuffled ]; then prefix=shuffled; else prefix=lib; fi
      awk -v o="$order" -v s="$small" -v l="$large" -v a="$(cat "$TIMES/$prefix$small.info.wall")" \
          -v b="$(cat "$TIMES/$prefix$large.info.wall")" \
          'BEGIN { printf "info wall %s / %s materials, %s order: %.2f\n", l, s, o, b / a }'
    done
  fi
fi

if wants import; then
  lib=$VORLIN_BENCH_DIR/lib100000
  csv=$VORLIN_BENCH_DIR/lib100000.csv
  [ -f "$lib.idx" ] || "$PEER" --generate 100000 >/dev/null
  [ -f "$csv" ] || "$TOOL" export "$lib" --format csv --output "$csv"
  mkdir -p "$SCRATCH"
  bytes=$(stat -c %s "$lib.mat")
  : >"$TIMES/import"
  : >"$TIMES/dd"
  i=0
  while [ $i -le "$RUNS" ]; do
    suffix=; [ $i -eq 0 ] && suffix=.warm
    # A new library for each import and a new file for each dd, each made
    # just before its run: removing the last one frees its cached pages,
    # which the run then finds free, for both alike.
    rm -f "$SCRATCH"/imported.*
    "$TOOL" new "$SCRATCH/imported" >/dev/null
    timed "$TIMES/import$suffix" "$TOOL" import "$SCRATCH/imported" "$csv"
    rm -f "$SCRATCH/zeros"
    timed "$TIMES/dd$suffix" dd if=/dev/zero of="$SCRATCH/zeros" bs=1M count="$bytes" iflag=count_bytes \
      conv=fsync status=none
    i=$((i + 1))
  done
  printf '\nimport of %s (%s materials) into a new library; dd writes %s bytes\n' \
    "$(basename "$csv")" 100000 "$bytes"
  printf '%-26s %9s %9s %9s %10s %9s %12s %12s\n' \
    command 'wall ms' 'user ms' 'sys ms' 'peak MiB' 'B/mat' 'imp/x wall' 'imp/x peak'
  figures "import" "$TIMES/import" "$TIMES/import" 100000
  figures "dd conv=fsync" "$TIMES/dd" "$TIMES/import" 0
  mat=$SCRATCH/imported.mat
  printf 'disk space: imported data file %s bytes, du %s KiB' "$(stat -c %s "$mat")" "$(du -k "$mat" | cut -f1)"
  "$TOOL" compact "$SCRATCH/imported" >/dev/null
  printf '; after compact %s bytes, du %s KiB; dd file du %s KiB\n' "$(stat -c %s "$mat")" \
    "$(du -k "$mat" | cut -f1)" "$(du -k "$SCRATCH/zeros" | cut -f1)"
  rm -rf "$SCRATCH"
fi

if wants startup; then
  # The tool's own start-up, which every command pays: info of an empty library.
  "$TOOL" new "$TIMES/empty" >/dev/null
  : >"$TIMES/empty.info"
  i=0
  while [ $i -le "$RUNS" ]; do
    suffix=; [ $i -eq 0 ] && suffix=.warm
    timed "$TIMES/empty.info$suffix" "$TOOL" info "$TIMES/empty" --json
    i=$((i + 1))
  done
  awk -v w="$(column "$TIMES/empty.info" 1 | median)" -v p="$(column "$TIMES/empty.info" 4 | median)" \
      'BEGIN { printf "\nstart-up (info of an empty library): %.1f ms wall, %.1f MiB peak\n", w * 1000, p / 1024 }'
fi
