#!/usr/bin/env bash
# Runs the built game in a virtual X display (Xvfb) and takes screenshots:
# the first dialog, the panel that a click on "Open" stacks over it, and the
# first dialog again after Escape closed the panel. Needs Xvfb, xdotool and
# ImageMagick's import.
#   scripts/screenshots.sh <out folder> [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: screenshots.sh <out folder> [build folder]}" && cd "$1" && pwd)
build=$(cd "${2:-$root/build}" && pwd)

display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display ORBANTA_WINDOWED=1
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$build/data" && exec "$build/orbanta") &
game=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orbanta$' | head -n 1)
sleep 1
import -window "$window" "$out/1-first-dialog.png"

# "Open" sits in the middle of the menu panel (see demo_start.xml).
xdotool mousemove --window "$window" 400 310
sleep 0.3
xdotool click 1
sleep 1
import -window "$window" "$out/2-panel.png"

xdotool key Escape
sleep 1
import -window "$window" "$out/3-after-escape.png"

xdotool mousemove --window "$window" 400 386
sleep 0.3
xdotool click 1
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "the game did not end after Quit" >&2
  exit 1
fi
wait "$game" && status=0 || status=$?
game=""
echo "screenshots in $out; the game ended with $status"
[ "$status" -eq 0 ]
