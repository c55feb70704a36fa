#!/bin/sh
# Builds Vorlin (installing missing Debian packages first) and starts it.
# Until the desktop program lands this starts the command-line companion:
#   ./run.sh new mylib && ./run.sh info mylib
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$BUILD_DIR"
if [ -x "$BUILD_DIR/vorlin" ]; then
  exec "$BUILD_DIR/vorlin" "$@"
fi
exec "$BUILD_DIR/vorlin-tool" "$@"
