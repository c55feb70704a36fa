#!/bin/sh
# Installs the Debian packages that building, testing and running need
# (the second group packs the Debian package and checks it).
# Does nothing when they are all present.
set -eu
PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-charts-dev qt6-svg-dev libcli11-dev nlohmann-json3-dev libtinyxml2-dev libyaml-cpp-dev fonts-dejavu-core \
libsqlite3-dev poppler-utils calculix-ccx postgresql libpq-dev libgmp-dev libxlsxwriter-dev \
libreoffice-calc-nogui \
dpkg-dev file lintian desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db \
xvfb xauth x11-utils"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
