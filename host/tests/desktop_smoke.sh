#!/bin/sh
# Runs the desktop window offscreen for a short session, recording it and writing one frame,
# then replays the recording headless. SDL turns the interrupt into a window close, so the
# session ends the way a closed window ends it.
# usage: desktop_smoke.sh PEMBLEWICK ASSETS
set -u
bin=$1
assets=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-desktop-smoke-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -k 10 -s INT 2 \
    "$bin" --assets "$assets" --data "$work/data" --record "$work/session.scn" --shot-at 0.5 "$work/shot.png"
rc=$?
[ "$rc" -eq 0 ] || { echo "smoke: the window session ended with $rc"; exit 1; }
[ -s "$work/shot.png" ] || { echo "smoke: no frame written at 0.5 s"; exit 1; }
grep -q '^launch$' "$work/session.scn" || { echo "smoke: the recording does not launch"; exit 1; }
grep -q '^expect scene ' "$work/session.scn" || { echo "smoke: the recording names no scene"; exit 1; }
cat "$work/session.scn"
"$bin" --headless --assets "$assets" --script "$work/session.scn" || { echo "smoke: the replay failed"; exit 1; }
echo "smoke: recorded and replayed"
