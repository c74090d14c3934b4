#!/usr/bin/env bash
# scripts/app shows the build's progress on one updating line with the pictures and clips generated so
# far, and the time it took, then runs the program. A stand-in cmake on PATH plays the build.
# Usage: app_progress.sh REPOSITORY
set -euo pipefail
root=$(cd "$1" && pwd)
preset="app-progress-test-$$"
build="$root/build/$preset"
fake=$(mktemp -d)
trap 'rm -rf "$fake" "$build"' EXIT
cat >"$fake/cmake" <<FAKE
#!/usr/bin/env bash
# Configuring says nothing; building writes two pictures and a clip between its steps, and the program.
case " \$* " in *" --build "*) ;; *) exit 0 ;; esac
mkdir -p "$build/res/gfx" "$build/res/audio"
echo "[1/3] Building CXX object a.o"; sleep 0.7
touch "$build/res/gfx/a.png" "$build/res/gfx/b.jpg" "$build/res/audio/c.mp3"
echo "[2/3] Generating the resource tree"; sleep 0.7
printf '#!/bin/sh\necho "program ran with \$*"\n' >"$build/littlelantern"
chmod +x "$build/littlelantern"
echo "[3/3] Linking CXX executable littlelantern"
FAKE
chmod +x "$fake/cmake"
# A terminal, so that the line updates as it would for a person.
out=$(PATH="$fake:$PATH" LL_PRESET="$preset" script -qec "'$root/scripts/app' --headless --frames 1" /dev/null)
lines=$(printf '%s' "$out" | tr '\r' '\n' | sed 's/\x1b\[K//g')
fail() { echo "$1"; printf '%s\n' "$out" | cat -v; exit 1; }
grep -q 'building \[1/3\]' <<<"$lines" || fail "no progress line with the build's step"
grep -q 'building \[2/3\]  pictures 2  clips 1' <<<"$lines" || fail "no count of the pictures and clips generated"
grep -Eq '^built +pictures 2  clips 1  [0-9]+m[0-9]{2}s' <<<"$lines" || fail "no closing line with the time"
[ "$(grep -c 'building' <<<"$(printf '%s' "$out" | tr -d '\r')")" -le 1 ] || fail "progress on several lines, not one"
grep -q 'program ran with --resources .* --headless --frames 1' <<<"$lines" || fail "the program did not run"
echo "scripts/app progress: ok"
