#!/usr/bin/env bash
# Whole processes, the way a user meets them: `vorlin-tool info LIB --json`
# against the two SQLite loaders of the same library (vorlin_sqlite_peer,
# today's peer, and vorlin_sqlite_peer --best, the fastest SQLite loader we
# know), at 100,000 and 1,000,000 materials, records in traversal and in
# shuffled order. The three run in turn (info, best, peer, info, ...) after
# one warm-up each; the figures are medians, the ratios medians of the
# ratios within each turn, so that a machine whose speed drifts still
# compares like with like. Peak memory is the largest resident size of the
# process (/usr/bin/time %M); bytes per material divide it by the materials.
# Times come from bash's own clock and rusage, to the millisecond.
# Last, the start-up that every command pays: info of an empty library.
#
#   bench/compare-info-with-sqlite.sh [-n RUNS] [-m "100000 1000000"] BUILD_DIR
#
# BUILD_DIR is a Release build with vorlin-tool and vorlin_sqlite_peer. The
# libraries (about 2.4 GB for all four) are generated on first use in
# $VORLIN_BENCH_DIR (default /tmp/vorlin-bench) and kept there.
set -eu

RUNS=11
PAUSE=1
SIZES="100000 1000000"
usage() { echo "usage: $0 [-n RUNS] [-p SECONDS] [-m SIZES] BUILD_DIR" >&2; exit 2; }
while getopts n:p:m: option; do
  case $option in
    n) RUNS=$OPTARG ;;
    p) PAUSE=$OPTARG ;;
    m) SIZES=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
BUILD=$1
TOOL=$BUILD/vorlin-tool
PEER=$BUILD/vorlin_sqlite_peer
for program in "$TOOL" "$PEER"; do
  [ -x "$program" ] || { echo "$0: $program is missing; build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is needed (Debian: time)" >&2; exit 2; }
VORLIN_BENCH_DIR=${VORLIN_BENCH_DIR:-/tmp/vorlin-bench}
export VORLIN_BENCH_DIR
mkdir -p "$VORLIN_BENCH_DIR"
TIMES=$(mktemp -d)
trap 'rm -rf "$TIMES"' EXIT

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

printf 'machine: %s; %s runs each, after one warm-up, each after a pause of %s s\n' \
  "$(uptime | sed 's/.*load/load/')" "$RUNS" "$PAUSE"
printf '%-9s %-9s %-6s %9s %9s %9s %10s %9s %12s %12s\n' \
  materials order loader 'wall ms' 'user ms' 'sys ms' 'peak MiB' 'B/mat' 'info/x wall' 'info/x peak'

for materials in $SIZES; do
  for order in traversal shuffled; do
    if [ "$order" = shuffled ]; then name=shuffled$materials; flag=shuffled; else name=lib$materials; flag=; fi
    lib=$VORLIN_BENCH_DIR/$name
    # shellcheck disable=SC2086
    [ -f "$lib.sqlite" ] || "$PEER" --generate "$materials" $flag >/dev/null
    for loader in info best peer; do : >"$TIMES/$name.$loader"; done
    i=0
    while [ $i -le "$RUNS" ]; do
      # The first turn warms the page cache and is not counted.
      suffix=; [ $i -eq 0 ] && suffix=.warm
      timed "$TIMES/$name.info$suffix" "$TOOL" info "$lib" --json
      timed "$TIMES/$name.best$suffix" "$PEER" --best "$lib.sqlite"
      timed "$TIMES/$name.peer$suffix" "$PEER" "$lib.sqlite"
      i=$((i + 1))
    done
    for loader in info best peer; do
      f=$TIMES/$name.$loader
      wall=$(column "$f" 1 | median)
      user=$(column "$f" 2 | median)
      sys=$(column "$f" 3 | median)
      peak=$(column "$f" 4 | median)
      if [ "$loader" = info ]; then
        wall_ratio=-; peak_ratio=-
        echo "$wall" >"$TIMES/$name.info.wall"
      else
        wall_ratio=$(median_ratio "$TIMES/$name.info" "$f" 1)
        peak_ratio=$(median_ratio "$TIMES/$name.info" "$f" 4)
      fi
      awk -v m="$materials" -v o="$order" -v l="$loader" -v w="$wall" -v u="$user" -v s="$sys" -v p="$peak" \
          -v wr="$wall_ratio" -v pr="$peak_ratio" 'BEGIN {
        if (wr != "-") { wr = sprintf("%.2f", wr); pr = sprintf("%.2f", pr) }
        printf "%-9s %-9s %-6s %9.1f %9.1f %9.1f %10.1f %9.0f %12s %12s\n",
               m, o, l, w * 1000, u * 1000, s * 1000, p / 1024, p * 1024 / m, wr, pr }'
    done
  done
done

set -- $SIZES
if [ $# -ge 2 ]; then
  small=$1
  eval "large=\${$#}"
  for order in traversal shuffled; do
    if [ "$order" = shuffled ]; then prefix=shuffled; else prefix=lib; fi
    awk -v o="$order" -v s="$small" -v l="$large" -v a="$(cat "$TIMES/$prefix$small.info.wall")" \
        -v b="$(cat "$TIMES/$prefix$large.info.wall")" \
        'BEGIN { printf "info wall %s / %s materials, %s order: %.2f\n", l, s, o, b / a }'
  done
fi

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
    'BEGIN { printf "start-up (info of an empty library): %.1f ms wall, %.1f MiB peak\n", w * 1000, p / 1024 }'
