#!/usr/bin/env bash
# SIGTERM ends the headless control program as it ends any program: SDL's audio start-up must not have
# turned it into a quit event that nothing reads. Usage: control_sigterm.sh PROGRAM RESOURCES
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
bin=$1 res=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/in" "$work/out"
SDL_AUDIODRIVER=dummy "$bin" --headless --control --resources "$res" --documents "$work/docs" \
  <"$work/in" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/in" 4<"$work/out"
# Once it has answered, start-up (the clips' lengths read through SDL's audio) is behind it.
echo "advance 1000" >&3
read -r -t 60 answer <&4 || { echo "no answer to advance"; cat "$work/err"; exit 1; }
[ "$answer" = "ok 1000" ] || { echo "advance answered: $answer"; exit 1; }
kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || { echo "still running 20 s after SIGTERM"; exit 1; }
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 143 ] || { echo "ended with $rc instead of by SIGTERM (143)"; exit 1; }
echo "control sigterm: ok"
