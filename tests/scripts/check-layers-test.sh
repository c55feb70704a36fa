#!/bin/sh
# The layer check on small trees of its own: one whose includes keep to the
# map passes; climbing includes are each named with their file and line.
set -eu
CHECK="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/units" "$TREE/database" "$TREE/document" "$TREE/views" "$TREE/app" "$TREE/tests"
printf '#include "units/Unit.h"\n#include "Local.h"\n#include <vector>\n' > "$TREE/database/Good.cpp"
printf '#include "views/MatTreeView.h"\n#include "app/VorlinApp.h"\n' > "$TREE/app/Anything.cpp"
printf '#include "views/X.h"\n' > "$TREE/tests/NotALayer.cpp"
"$CHECK" "$TREE" > "$TREE/out" || { cat "$TREE/out"; echo "FAIL: a tree that keeps the map was refused"; exit 1; }

printf '// a comment\n#include "document/VorlinDoc.h"\n' > "$TREE/database/Climbs.h"
printf '#include "views/MatListView.h"\n  #  include "../app/VorlinApp.h"\n' > "$TREE/document/Doc.cpp"
printf '#include "sheet/Page.h"\n' > "$TREE/views/Fine.cpp"
if "$CHECK" "$TREE" > "$TREE/out"; then
  cat "$TREE/out"; echo "FAIL: climbing includes passed"; exit 1
fi
for expected in 'database/Climbs.h:2: includes "document/VorlinDoc.h"' \
                'document/Doc.cpp:1: includes "views/MatListView.h"' \
                'document/Doc.cpp:2: includes "../app/VorlinApp.h"'; do
  grep -qF "$expected" "$TREE/out" || { cat "$TREE/out"; echo "FAIL: not named: $expected"; exit 1; }
done
[ "$(wc -l < "$TREE/out")" -eq 3 ] || { cat "$TREE/out"; echo "FAIL: more than the three climbs named"; exit 1; }
echo "PASS"
