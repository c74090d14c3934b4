#!/usr/bin/env bash
# Without a display the window app says so in one line and ends with an error instead of running
# unseen; a video driver the user names is still used. Usage: no_display.sh PROGRAM RESOURCES
set -euo pipefail
# The system's X11 and SDL libraries keep allocations until exit; the app's own leaks are the soak's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
bin=$1 res=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 20 "$bin" --resources "$res" --documents "$work" >"$work/out" 2>"$work/err" || rc=$?
[ "$rc" -ne 124 ] || { echo "still running after 20 s without a display"; exit 1; }
[ "$rc" -ne 0 ] || { echo "ended without an error"; exit 1; }
grep -q 'no display' "$work/err" || { echo "no line saying so:"; cat "$work/err"; exit 1; }
grep -q -- '--headless' "$work/err" || { echo "the line does not say how to run headless:"; cat "$work/err"; exit 1; }

# Asked for by name, the offscreen driver runs the app (until stopped here).
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 3 "$bin" --resources "$res" --documents "$work" >/dev/null 2>"$work/err2" || rc=$?
[ "$rc" -eq 124 ] || { echo "with SDL_VIDEODRIVER=offscreen it ended with $rc:"; cat "$work/err2"; exit 1; }
echo "no display: ok"
