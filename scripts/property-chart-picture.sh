#!/bin/sh
# Makes the README's picture of a property chart (docs/property-chart.png):
# the sample library is built from examples/ with vorlin-tool, and
# `vorlin-tool chart` draws modulus of elasticity against mass density for
# all its materials, offscreen, through vorlin-chart.
#
#   scripts/property-chart-picture.sh [BUILD_DIR] [OUTPUT]
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
output="${2:-docs/property-chart.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/vorlin-tool" new "$work/sample" >/dev/null
"$build/vorlin-tool" import "$work/sample" examples/sample-materials.csv >/dev/null
"$build/vorlin-tool" chart "$work/sample" --x mass_density --y elastic_modulus --output "$output"
echo "wrote $output"
