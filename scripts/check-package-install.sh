#!/bin/sh
# Installs the Debian package with apt-get as a user would, runs what it
# installed from /usr/bin (the tool, its helpers, the program under Xvfb),
# removes it and checks that nothing of it is left. Run as root on a machine
# where vorlin is not installed (CI); exits 1 naming what failed.
# Usage: scripts/check-package-install.sh PACKAGE.deb
set -eu
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 PACKAGE.deb" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: installing needs root" >&2
  exit 2
fi
deb=$(readlink -f "$1")
if dpkg-query -W -f='${Status}' vorlin 2>/dev/null | grep -q "installed"; then
  echo "$0: vorlin is installed already; this check would remove it" >&2
  exit 2
fi
version=$(dpkg-deb -f "$deb" Version)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
dpkg-query -L vorlin > "$scratch/files"

# The programs run from /usr/bin as a user would: not root (who could write
# beside the sample library), with a home of their own that goes at the end.
home="$scratch/home"
mkdir -p "$home/run"
chmod 755 "$scratch"
chmod 700 "$home/run"
chown -R nobody:nogroup "$home"
as_user() {
  runuser -u nobody -- env HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin "$@"
}
[ "$(as_user sh -c 'command -v vorlin-tool')" = /usr/bin/vorlin-tool ] || fail "vorlin-tool is not /usr/bin/vorlin-tool"
[ "$(as_user vorlin-tool --version)" = "vorlin-tool $version" ] || fail "vorlin-tool --version: $(as_user vorlin-tool --version)"
as_user vorlin-tool info /usr/share/vorlin/sample-library || fail "vorlin-tool info of the sample library"
as_user vorlin-tool check /usr/share/vorlin/sample-library || fail "vorlin-tool check of the sample library"
# The helpers in /usr/lib/vorlin: the chart program draws a PNG, and the
# server commands reach the server program (which then finds no server).
as_user env QT_QPA_PLATFORM=offscreen vorlin-tool chart /usr/share/vorlin/sample-library --output "$home/chart.png" ||
  fail "vorlin-tool chart --output FILE.png (vorlin-chart)"
if as_user vorlin-tool versions "$home/no-server" steel 2> "$scratch/versions.err"; then
  fail "vorlin-tool versions found a server that is not there"
fi
if grep -q "needs vorlin-tool-server" "$scratch/versions.err"; then
  fail "vorlin-tool does not find vorlin-tool-server: $(cat "$scratch/versions.err")"
fi
as_user vorlin-tool export /usr/share/vorlin/sample-library --format csv > /dev/null ||
  fail "vorlin-tool export of the sample library (vorlin-tool-interchange)"
as_user man --warnings vorlin-tool > /dev/null || fail "man vorlin-tool"
# The MIME database knows the sample library's type, and the desktop entry opens it.
if command -v gio > /dev/null; then
  type=$(as_user gio info -a standard::content-type /usr/share/vorlin/sample-library.idx | awk '/content-type/ { print $2 }')
  [ "$type" = application/x-vorlin-library ] || fail "the sample library's type is $type"
fi
grep -q "application/x-vorlin-library=.*vorlin.desktop" /usr/share/applications/mimeinfo.cache ||
  fail "the desktop's MIME cache does not open libraries with vorlin.desktop"

# The program starts under Xvfb and shows the sample library in its window
# (read-only: the user may not write beside it).
cat > "$scratch/start.sh" <<'EOF'
vorlin --open /usr/share/vorlin/sample-library.idx &
program=$!
for _ in $(seq 50); do
  if xwininfo -root -tree | grep -q '"Vorlin V3.0 - sample-library.idx'; then
    kill "$program"
    exit 0
  fi
  kill -0 "$program" 2> /dev/null || exit 1
  sleep 0.2
done
kill "$program"
exit 1
EOF
as_user xvfb-run -a sh "$scratch/start.sh" || fail "vorlin did not show the sample library under Xvfb"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q vorlin
# Nothing of it is left: no file, no folder that no other package owns, no
# state in dpkg (the package keeps no configuration files), and the caches
# that the desktop's triggers keep no longer name it.
status=$(dpkg-query -W -f='${db:Status-Abbrev}' vorlin 2> /dev/null || true)
[ -z "$status" ] || [ "$status" = "un " ] || fail "dpkg still knows vorlin: $status"
while IFS= read -r path; do
  if [ -d "$path" ]; then
    dpkg-query -S "$path" > /dev/null 2>&1 || fail "left behind: $path/"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "left behind: $path"
  fi
done < "$scratch/files"
[ ! -e /usr/share/mime/application/x-vorlin-library.xml ] || fail "the MIME database still has the library type"
if grep -q "vorlin.desktop" /usr/share/applications/mimeinfo.cache 2> /dev/null; then
  fail "the desktop's MIME cache still names vorlin.desktop"
fi
echo "package check: $(basename "$deb") installs, runs and removes cleanly"
