#!/usr/bin/env bash
# The peak memory and time of `vorlin-tool import` given hostile input, each
# into a new library that must stay as it was:
#
#   zero.csv, zero.json   /dev/zero read as CSV and as JSON (no end, no line end)
#   letters.csv           a valid header, then 100 MB of one-letter lines
#   bad-rows.csv          10 MB of rows whose values are words
#   deep.json             categories nested 8,000 deep
#   long-string.json      one string of 100 MB
#   zeros.json            100 MB of [0,0,...], a document that is no library's
#   zeros-inside.json     a library document whose root's "materials" is
#                         100 MB of 0,0,... (each one an error, counted)
#   lib100000.json        the export of the 100,000-material benchmark
#                         library, which imports (its library changes), and
#                         its CSV export beside it: their peaks against the
#                         library's own (run with it named, as it takes
#                         $VORLIN_BENCH_DIR/lib100000, generated there by
#                         vorlin_sqlite_peer when missing)
#
# Peak memory is the largest resident size (/usr/bin/time %M); the library's
# own is that of importing nothing into it, shown first. The inputs are
# generated into a scratch folder and removed at the end.
#
#   bench/import-hostile-inputs.sh BUILD_DIR [INPUT ...]   (default: all)
set -eu
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [INPUT ...]" >&2; exit 2; }
TOOL=$1/vorlin-tool
shift
WANTED=${*:-"zero.csv zero.json letters.csv bad-rows.csv deep.json long-string.json zeros.json zeros-inside.json"}
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
HEADER='path,type,description,elastic_modulus,thermal_expansion,poisson_ratio,tensile_yield,compressive_yield,tensile_ultimate,compressive_ultimate,mass_density'

python3 - "$SCRATCH" "$HEADER" <<'PY'
import sys
folder, header = sys.argv[1], sys.argv[2]
with open(folder + "/letters.csv", "w") as f:
    f.write(header + "\n")
    f.write("a\n" * (50 * 1000 * 1000))
with open(folder + "/bad-rows.csv", "w") as f:
    f.write(header + "\n")
    row = "~\\Material Category\\A\\,T,d,stiff,0,0,0,0,0,0,0\n"
    f.write(row * (10 * 1000 * 1000 // len(row)))
with open(folder + "/deep.json", "w") as f:
    depth = 8000
    f.write('{"root":')
    f.write('{"name":"C","materials":[],"children":[' * depth)
    f.write('{"name":"C","materials":[],"children":[]}')
    f.write(']}' * depth)
    f.write('}')
with open(folder + "/long-string.json", "w") as f:
    f.write('{"root":{"name":"' + "n" * (100 * 1000 * 1000) + '","materials":[],"children":[]}}')
with open(folder + "/zeros.json", "w") as f:
    f.write("[" + "0," * (50 * 1000 * 1000) + "0]")
with open(folder + "/zeros-inside.json", "w") as f:
    f.write('{"root":{"name":"Material Category","materials":[' + "0," * (50 * 1000 * 1000) + '0],"children":[]}}')
with open(folder + "/empty.csv", "w") as f:
    f.write(header + "\n")
PY

echo "load: $(uptime)"
printf '%-18s %6s %9s %10s  %s\n' input exit 'wall s' 'peak MiB' 'message (first line)'
run() {
  local name=$1; shift
  case " $WANTED nothing " in *" $name "*) ;; *) return 0 ;; esac
  rm -f "$SCRATCH"/lib.*
  "$TOOL" new "$SCRATCH/lib" >/dev/null
  local before; before=$(cat "$SCRATCH/lib.idx" "$SCRATCH/lib.mat" | md5sum)
  local code=0
  /usr/bin/time -f '%e %M' -o "$SCRATCH/time" "$TOOL" import "$SCRATCH/lib" "$@" \
    >"$SCRATCH/out" 2>"$SCRATCH/err" || code=$?
  local after; after=$(cat "$SCRATCH/lib.idx" "$SCRATCH/lib.mat" | md5sum)
  local same=unchanged; [ "$before" = "$after" ] || same=CHANGED
  read -r wall peak < <(tail -1 "$SCRATCH/time")
  printf '%-18s %6s %9s %10.1f  %s [library %s]\n' "$name" "$code" "$wall" "$(echo "$peak / 1024" | bc -l)" \
    "$(grep -v '^Command exited' "$SCRATCH/err" | head -c 160 | head -1)" "$same"
}
run "nothing" "$SCRATCH/empty.csv"
run "zero.csv" /dev/zero --format csv
run "zero.json" /dev/zero --format json
run "letters.csv" "$SCRATCH/letters.csv"
run "bad-rows.csv" "$SCRATCH/bad-rows.csv"
run "deep.json" "$SCRATCH/deep.json"
run "long-string.json" "$SCRATCH/long-string.json"
run "zeros.json" "$SCRATCH/zeros.json"
run "zeros-inside.json" "$SCRATCH/zeros-inside.json"
case " $WANTED " in
  *" lib100000.json "*)
    VORLIN_BENCH_DIR=${VORLIN_BENCH_DIR:-/tmp/vorlin-bench}
    SOURCE=$VORLIN_BENCH_DIR/lib100000
    if [ ! -f "$SOURCE.idx" ] || [ ! -f "$SOURCE.mat" ]; then
      mkdir -p "$VORLIN_BENCH_DIR"
      VORLIN_BENCH_DIR=$VORLIN_BENCH_DIR "$(dirname "$TOOL")/vorlin_sqlite_peer" --generate 100000 >/dev/null
    fi
    # Exported through links, so that nothing is written beside the source.
    ln -s "$SOURCE.idx" "$SCRATCH/source.idx"
    ln -s "$SOURCE.mat" "$SCRATCH/source.mat"
    "$TOOL" export "$SCRATCH/source" --output "$SCRATCH/lib100000.json"
    "$TOOL" export "$SCRATCH/source" --format csv --output "$SCRATCH/lib100000.csv"
    run "lib100000.json" "$SCRATCH/lib100000.json"
    WANTED="$WANTED lib100000.csv"
    run "lib100000.csv" "$SCRATCH/lib100000.csv"
    ;;
esac
