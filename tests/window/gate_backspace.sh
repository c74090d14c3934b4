#!/usr/bin/env bash
# In a real window: on the parental gate, a digit typed and deleted with Backspace leaves the app
# running with the gate up and its field empty. Usage: gate_backspace.sh PROGRAM RESOURCES
set -euo pipefail
# The system's X11 and SDL libraries keep allocations until exit; the app's own leaks are the soak's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
bin=$1 res=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/window_lib.sh"
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup installs it)"; exit 1; }
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
opts=(--resources "$res" --device iphone4 --seed 5)

# The same start headless tells where the gate's button is and which question the gate asks.
mkdir "$work/probe"
probe=$(printf 'advance 700\ndump\ntap 45 26\nadvance 500\ndump\nquit\n' |
  "$bin" "${opts[@]}" --documents "$work/probe" --headless --control 2>/dev/null)
read -r button answer < <(python3 - "$probe" <<'PY'
import json, re, sys
lines = sys.argv[1].splitlines()
def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
menu, gate = json.loads(lines[1]), json.loads(lines[4])
b = find(menu, "ButtonImage:b_parent_settings")["bounds"]
q = re.match(r"(\d+) x (\d+) =", find(gate, "parentalQuestion")["text"])
print(f"{(b[0] + b[2]) / 2:g},{(b[1] + b[3]) / 2:g}", int(q[1]) * int(q[2]))
PY
)
[ "${button%,*}" = 45 ] && [ "${button#*,}" = 26 ] || { echo "the gate's button moved to $button; update the taps"; exit 1; }

start_xvfb
mkdir "$work/docs"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" "${opts[@]}" --documents "$work/docs" 2>"$work/console" &
app_pid=$!
wait_for 20 xdotool search --name "Little Lantern" || { echo "no window"; cat "$work/console"; exit 1; }
win=$(xdotool search --name "Little Lantern" | head -n 1)
alive() { kill -0 "$app_pid" 2>/dev/null; }
step() {  # what was done, then a pause for the app's fades (generous: the machine may be busy)
  sleep "${2:-1.5}"
  alive || { echo "the app closed after: $1"; cat "$work/console"; app_pid=""; exit 1; }
}
wait_for 20 grep -q 'AdsController\] initialized' "$work/console" || { echo "start-up did not finish"; exit 1; }
xdotool windowfocus --sync "$win"
step "start" 2
# The window shows the 480 x 320 content area at 960 x 640: two pixels a unit.
xdotool mousemove --window "$win" 90 52 click 1
step "tapping the gate's button"
xdotool key --window "$win" 7
step "typing 7"
xdotool key --window "$win" BackSpace
step "Backspace in the gate's field"
# The field is empty again: the product typed now is the whole answer, and the menu goes on to the
# parent zone, where the back key goes home instead of closing the app.
xdotool type --window "$win" "$answer"
xdotool key --window "$win" Return
step "typing the answer $answer" 2.5
xdotool key --window "$win" Escape
# Leaving the parent zone says so on the console.
wait_for 10 grep -q 'Serialization instance destroyed' "$work/console" || {
  alive && echo "the back key did not leave the parent zone" || echo "the app closed: the answer was taken wrong"
  cat "$work/console"
  exit 1
}
step "the back key in the parent zone"
xdotool key --window "$win" Escape
wait_for 10 bash -c "! kill -0 $app_pid" || { echo "the back key on the menu did not close the app"; exit 1; }
rc=0
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || { echo "the app ended with $rc"; cat "$work/console"; exit 1; }
echo "gate kept its Backspace: ok"
