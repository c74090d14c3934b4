#!/usr/bin/env bash
# The window tests that need a display, on a virtual X screen of their own.
# Usage: renderers.sh PROGRAM RESOURCES [TEST PROGRAM OPTIONS]
set -euo pipefail
# The system's X11, OpenGL and SDL libraries keep allocations until exit; the app's own leaks are the soak's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
bin=$1
export LL_RESOURCES=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/window_lib.sh"
trap '[ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_xvfb
shift 2
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" "$@"
