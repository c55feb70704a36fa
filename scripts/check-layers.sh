#!/bin/sh
# Fails on an include that climbs the layer map: each folder may include its
# own headers and those of the folders the map lists for it, nothing above.
# Usage: scripts/check-layers.sh [ROOT]    (ROOT: the source tree, by default
# the one this script lives in). Names each file and line that climbs and
# exits 1; exits 0 when the map holds.
set -eu
ROOT="${1:-$(dirname "$0")/..}"
cd "$ROOT"

# The layer map, low to high: a folder, then the folders it may include.
# "*" may include anything. Folders not named here (tests, bench) are not
# layers and are not checked. A subfolder belongs to its top folder.
MAP='
units
database   units
selection  database units
formats    database units selection
server     database units selection
framework
res        framework
dialogs    framework res units database selection
document   dialogs framework res database units selection formats server
sheet      views document dialogs framework res database units selection
views      sheet document dialogs framework res database units selection
app        *
tool       database units selection formats server
web        database units selection formats server
'

status=0
for layer in $(echo "$MAP" | awk 'NF { print $1 }'); do
  [ -d "$layer" ] || continue
  allowed=$(echo "$MAP" | awk -v l="$layer" '$1 == l { $1 = ""; sub(/^ +/, ""); print }')
  files=$(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  [ -n "$files" ] || continue
  # shellcheck disable=SC2086
  found=$(awk -v layer="$layer" -v allowed="$allowed" '
    BEGIN { n = split(allowed, list, " "); for (i = 1; i <= n; ++i) ok[list[i]] = 1; ok[layer] = 1 }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      inc = $0
      sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      if (inc ~ /\.\./) { print FILENAME ":" FNR ": includes \"" inc "\": a path out of its folder"; next }
      if (index(inc, "/") == 0) next
      top = substr(inc, 1, index(inc, "/") - 1)
      if (!ok["*"] && !ok[top])
        print FILENAME ":" FNR ": includes \"" inc "\": " layer " may include " (allowed != "" ? allowed : "nothing but itself")
    }' $files)
  if [ -n "$found" ]; then
    echo "$found"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "check-layers: the layer map holds"
exit "$status"
