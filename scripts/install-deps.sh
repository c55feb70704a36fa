#!/bin/sh
# Installs the Debian packages that building, testing and running need
# (the second group packs the Debian package and checks it), and the npm
# packages of the browser tests (tests/web/browser, from its
# package-lock.json). Does nothing when they are all present.
set -eu
PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-charts-dev qt6-svg-dev libcli11-dev nlohmann-json3-dev libtinyxml2-dev libyaml-cpp-dev fonts-dejavu-core \
libsqlite3-dev poppler-utils calculix-ccx postgresql libpq-dev libgmp-dev libxlsxwriter-dev \
libreoffice-calc-nogui \
libcpp-httplib-dev libsodium-dev libzip-dev chromium nodejs \
dpkg-dev file lintian desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db \
xvfb xauth x11-utils"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# Debian's nodejs comes without npm; other builds of nodejs bring their own.
command -v npm >/dev/null 2>&1 || missing="$missing npm"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
fi
BROWSER_TESTS="$(dirname "$0")/../tests/web/browser"
if [ ! -d "$BROWSER_TESTS/node_modules/puppeteer-core" ]; then
  echo "Installing the browser tests' npm packages"
  npm ci --prefix "$BROWSER_TESTS" --no-audit --no-fund
fi
