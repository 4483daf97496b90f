#!/usr/bin/env bash
# A screenshot of a program's window as the window system shows it, on an Xvfb server of its own.
#
#   tools/window-shot.sh OUT.png [--settle S] [--size WxH] -- COMMAND [ARGS...]
#
# Starts Xvfb (screen WxH, default 1920x1200), runs COMMAND on it, waits S seconds (default 3), and
# writes the window's contents to OUT.png (ImageMagick's import), then ends both.
set -euo pipefail
(($#)) || { echo "usage: tools/window-shot.sh OUT.png [--settle S] [--size WxH] -- COMMAND..." >&2; exit 2; }
out="$1"
shift
settle=3 size=1920x1200
while (($#)); do
  case "$1" in
    --settle) settle="$2"; shift ;;
    --size) size="$2"; shift ;;
    --) shift; break ;;
    *) echo "window-shot.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

pid= xpid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

display=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

"$@" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
# The program's window: the one child of the root window that is mapped (there is no window manager).
id=$(xwininfo -root -children | awk '/^ +0x/ && !/has no name/ { print $1; exit }')
[ -n "$id" ] || { echo "window-shot.sh: no window appeared" >&2; exit 1; }
import -window "$id" "$out"
echo "$out: $(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
