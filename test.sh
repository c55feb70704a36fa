#!/bin/sh
# Builds Vorlin and runs every test, beside a PostgreSQL server started for
# them. Installs missing Debian packages first.
# Usage: ./test.sh            (build folder: build/)
#        BUILD_DIR=x CMAKE_ARGS="..." ./test.sh
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
# The layer map first: an include that climbs fails the run before the build.
./scripts/check-layers.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DVORLIN_WERROR=ON ${CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR"
# The server tests use a PostgreSQL server of this run's own, stopped at the end.
./scripts/with-postgres.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
