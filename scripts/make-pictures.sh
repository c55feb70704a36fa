#!/bin/sh
# Draws the program's bitmaps and icons into res/bitmaps and its desktop icon
# into packaging/icons (see MakePictures.cpp).
# The pictures are committed; run this only after changing the drawings.
set -eu
cd "$(dirname "$0")/.."
out="${TMPDIR:-/tmp}/vorlin-make-pictures"
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -Wall -Wextra -Werror -fPIC scripts/MakePictures.cpp -o "$out" $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
QT_QPA_PLATFORM=offscreen "$out" res/bitmaps packaging/icons
rm -f "$out"
