#!/bin/sh
# Makes the README's picture of a library window (docs/document-window.png)
# from the real program under Xvfb: the sample library is built from
# examples/ with vorlin-tool, opened with `vorlin --open`, and the Polymers
# category is made current from the keyboard (End, then the Menu key, whose
# popup menu is closed again), as a user would, in the window maximized.
#
#   scripts/document-window-screenshot.sh [BUILD_DIR] [OUTPUT]
#
# Needs xvfb-run, xdotool and ImageMagick's import.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
output="${2:-docs/document-window.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/vorlin-tool" new "$work/sample" >/dev/null
"$build/vorlin-tool" import "$work/sample" examples/sample-materials.csv >/dev/null

cat >"$work/session.sh" <<'SESSION'
#!/bin/sh
set -eu
"$VORLIN" --open "$LIBRARY" &
program=$!
# The main window comes once the splash has gone (two seconds).
window=""
for _ in $(seq 1 60); do
  window="$(xdotool search --onlyvisible --name 'Vorlin V3.0 - sample' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { kill "$program"; echo "no library window" >&2; exit 1; }
xdotool windowsize "$window" 980 600
xdotool windowfocus --sync "$window"
sleep 1
# The document window fills the frame: a double click on its caption, which
# sits at the top left of the area below the toolbar.
xdotool mousemove --window "$window" 200 60 click --repeat 2 --delay 80 1
sleep 0.5
xdotool mousemove --window "$window" 600 560
xdotool key --window "$window" End
sleep 0.3
xdotool key --window "$window" Menu
sleep 0.5
xdotool key Escape
sleep 0.8
import -window "$window" "$OUTPUT"
kill "$program"
wait "$program" 2>/dev/null || true
SESSION
chmod +x "$work/session.sh"

mkdir -p "$(dirname "$output")"
HOME="$work" XDG_RUNTIME_DIR="$work" VORLIN="$(realpath "$build/vorlin")" LIBRARY="$work/sample.idx" \
  OUTPUT="$(realpath "$(dirname "$output")")/$(basename "$output")" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$work/session.sh"
echo "wrote $output"
