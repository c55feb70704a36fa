#!/bin/sh
# The catalogue's page of the generated 100,000-material library (its tree
# of 1,000 categories and a category's list with the eight values) timed in
# Chromium, beside a server of its own: publishes the library, starts
# vorlin-web, pulls the version once, then runs bench/web-page-in-browser.mjs.
# Usage: bench/web-page-in-browser.sh BUILD_DIR   (the library is read from
# $VORLIN_BENCH_DIR, made by vorlin_bench if missing)
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?give the build folder}" && pwd)"
LIB="${VORLIN_BENCH_DIR:?set VORLIN_BENCH_DIR to the folder of the generated libraries}/lib100000"
[ -f "$LIB.idx" ] || "$BUILD/vorlin_bench" --benchmark_filter=BM_WebVersionPage >/dev/null
if [ -z "${VORLIN_TEST_PGHOST:-}" ]; then
  exec "$ROOT/scripts/with-postgres.sh" "$0" "$@"
fi
URI="postgresql:///postgres?host=$VORLIN_TEST_PGHOST&user=$VORLIN_TEST_PGUSER"
"$BUILD/vorlin-tool" publish "$LIB" --to "$URI" --name big >/dev/null
OUT="$(mktemp)"
"$BUILD/vorlin-web" --server "$URI" --listen 127.0.0.1:0 >"$OUT" 2>/dev/null &
WEB=$!
trap 'kill $WEB 2>/dev/null; rm -f "$OUT"' EXIT
for _ in $(seq 100); do grep -q serving "$OUT" && break; sleep 0.1; done
BASE="$(sed -n 's|.* at \(http://[^ ]*\)/$|\1|p' "$OUT")"
node "$ROOT/bench/web-page-in-browser.mjs" "$BASE/libraries/big/versions/1?category=500&values=1"
node "$ROOT/bench/web-page-in-browser.mjs" "$BASE/libraries/big/versions/1?category=0&where=mass_density%3C2000%20kg%2Fm%5E3"
