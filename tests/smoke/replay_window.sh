#!/usr/bin/env bash
# A recording of a whole match, made by the tests under the scripted host, replayed by the
# real program in a real window on an X server without a screen: the replay must end as the
# recording did (same time, status, last frame and every sample), which the program checks
# itself and reports with a non-zero status when not. The real pointer moving over the
# window meanwhile changes nothing.
# Usage: replay_window.sh PATH_TO_HEXAVARION RECORDING
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
recording="$2"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
[ -s "$recording" ] || { echo "no recording at $recording (the recording tests write it)"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 240 "$@"
unset BLASTER
SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp" "$game" --no-settings --replay="$recording" &
pid=$!
# Meanwhile the user moves the pointer over the window and clicks: ignored.
for _ in $(seq 1 20); do
  xdotool mousemove --sync $((RANDOM % 900 + 100)) $((RANDOM % 600 + 100)) click 1 2>/dev/null || true
  sleep 0.5
done
wait "$pid"
status=$?
echo "the replay ended with status $status"
exit "$status"
