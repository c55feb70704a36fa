#!/bin/sh
# Builds Vorlin and runs every test. Installs missing Debian packages first.
# Usage: ./test.sh            (build folder: build/)
#        BUILD_DIR=x CMAKE_ARGS="..." ./test.sh
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DVORLIN_WERROR=ON ${CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
