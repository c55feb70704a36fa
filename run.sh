#!/bin/sh
# Builds Vorlin (installing missing Debian packages first) and starts the
# desktop program with the arguments given:   ./run.sh --open mylib.idx
# "tool" first runs the command-line companion: ./run.sh tool info mylib
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$BUILD_DIR"
if [ "${1:-}" = "tool" ]; then
  shift
  exec "$BUILD_DIR/vorlin-tool" "$@"
fi
exec "$BUILD_DIR/vorlin" "$@"
