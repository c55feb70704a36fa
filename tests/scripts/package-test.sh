#!/bin/sh
# Builds the Debian package of a build folder into a scratch folder and
# checks it: its name and control fields, its file list, the desktop entry,
# the MIME type (what it claims and what it leaves to others), the AppStream
# metadata and the manual pages, each with its validator.
# Usage: package-test.sh BUILD-FOLDER VERSION CPACK
set -eu
BUILD=$(readlink -f "$1")
VERSION=$2
CPACK=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

(cd "$scratch" && "$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$scratch/out" > cpack.log 2>&1) ||
  { cat "$scratch/cpack.log" >&2; echo "FAILED: cpack" >&2; exit 1; }
deb="$scratch/out/vorlin_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$scratch/out" >&2; echo "FAILED: no $deb" >&2; exit 1; }

# Control fields: the dependencies are the libraries the programs link.
[ "$(dpkg-deb -f "$deb" Package)" = vorlin ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6charts6 libpq5 libsodium23 libzip4; do
  case ", $depends," in
    *", $library "* | *", $library,"*) ;;
    *) fail "Depends lacks $library: $depends" ;;
  esac
done

# The files, exactly: nothing missing, nothing the build left lying about.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort > "$scratch/files"
sort > "$scratch/expected" <<'EOF'
/usr/bin/vorlin
/usr/bin/vorlin-tool
/usr/bin/vorlin-web
/usr/lib/vorlin/vorlin-chart
/usr/lib/vorlin/vorlin-tool-interchange
/usr/lib/vorlin/vorlin-tool-server
/usr/share/applications/vorlin.desktop
/usr/share/bash-completion/completions/vorlin-tool
/usr/share/doc/vorlin/changelog.gz
/usr/share/doc/vorlin/copyright
/usr/share/icons/hicolor/16x16/apps/vorlin.png
/usr/share/icons/hicolor/32x32/apps/vorlin.png
/usr/share/icons/hicolor/48x48/apps/vorlin.png
/usr/share/icons/hicolor/64x64/apps/vorlin.png
/usr/share/icons/hicolor/128x128/apps/vorlin.png
/usr/share/icons/hicolor/256x256/apps/vorlin.png
/usr/share/icons/hicolor/scalable/apps/vorlin.svg
/usr/share/man/man1/vorlin-tool.1.gz
/usr/share/man/man1/vorlin.1.gz
/usr/share/metainfo/com.corvane.vorlin.metainfo.xml
/usr/share/mime/packages/vorlin.xml
/usr/share/vorlin/Help/LIBRARY.HLP
/usr/share/vorlin/sample-library.idx
/usr/share/vorlin/sample-library.mat
EOF
diff -u "$scratch/expected" "$scratch/files" >&2 || fail "the package's file list"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"

# The desktop entry, and the icon it names at every size of the theme.
desktop-file-validate "$share/applications/vorlin.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=vorlin --open %f' "$share/applications/vorlin.desktop" || fail "the desktop entry's Exec"
grep -qx 'MimeType=application/x-vorlin-library;' "$share/applications/vorlin.desktop" || fail "the desktop entry's MimeType"
icon=$(awk -F= '$1 == "Icon" { print $2 }' "$share/applications/vorlin.desktop")
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x$size/apps/$icon.png"
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
xmllint --noout "$share/icons/hicolor/scalable/apps/$icon.svg" || fail "the SVG icon"

# The AppStream metadata, for the version being packed.
appstreamcli validate --no-net --pedantic "$share/metainfo/com.corvane.vorlin.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "<release version=\"$VERSION\"" "$share/metainfo/com.corvane.vorlin.metainfo.xml" ||
  fail "the metadata's release is not $VERSION"

# The MIME type: valid, and it claims an index by its header. Another
# program's type for *.idx keeps that program's files; the magic decides.
mime="$scratch/mime"
xmllint --noout "$share/mime/packages/vorlin.xml" || fail "xmllint of the MIME type"
mkdir -p "$mime/mime/packages"
cp "$share/mime/packages/vorlin.xml" "$mime/mime/packages/"
cat > "$mime/mime/packages/other.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other-index">
    <comment>another program's index</comment>
    <sub-class-of type="text/plain"/>
    <glob pattern="*.idx"/>
  </mime-type>
</mime-info>
EOF
XDG_DATA_HOME="$mime" update-mime-database "$mime/mime" > "$scratch/mime.log" 2>&1 || fail "update-mime-database"
[ ! -s "$scratch/mime.log" ] || fail "update-mime-database: $(cat "$scratch/mime.log")"
printf '# VobSub index file, v7 (do not modify this line!)\nsize: 720x576\n' > "$scratch/subtitles.idx"
cp "$share/vorlin/sample-library.idx" "$scratch/no-extension"
for case in "$share/vorlin/sample-library.idx application/x-vorlin-library" \
            "$scratch/subtitles.idx text/x-other-index" \
            "$scratch/no-extension application/x-vorlin-library"; do
  path=${case% *} wanted=${case##* }
  type=$(XDG_DATA_HOME="$mime" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$path" |
         awk '/content-type/ { print $2 }')
  [ "$type" = "$wanted" ] || fail "$(basename "$path") is $type, not $wanted"
done

# The manual pages: no warnings from man, and every command of the tool in its page.
for page in vorlin vorlin-tool; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
zcat "$share/man/man1/vorlin-tool.1.gz" > "$scratch/vorlin-tool.1"
for command in $("$root/usr/bin/vorlin-tool" --help | awk '/^Subcommands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 }'); do
  grep -q "^\.SS \"$command " "$scratch/vorlin-tool.1" || fail "vorlin-tool(1) has no section for $command"
done
for section in "EXIT STATUS" EXAMPLES; do
  grep -q "^\.SH $section" "$scratch/vorlin-tool.1" || fail "vorlin-tool(1) has no $section"
done
zcat "$share/man/man1/vorlin.1.gz" | grep -q '^\\fB\\-\\-open FILE.idx' || fail "vorlin(1) has no --open"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, every check passed"
