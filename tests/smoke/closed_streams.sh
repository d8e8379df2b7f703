#!/usr/bin/env bash
# The real program started with standard streams closed, as some launchers and services start
# programs, and with a line to say on standard error (no audio driver): it shows its picture
# and ends at the close button with status 0. A descriptor 0 to 2 left closed would be the
# next one handed out, to the X server's connection, and the line would go into it.
# Usage: closed_streams.sh PATH_TO_HEXAVARION
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 150 "$@"
source "$here/x_session.sh"

# With standard error closed, what the sanitizers of a test build have to say goes to files
# of their own, shown when a case fails.
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
# play NAME REDIRECTION...: the program started with the redirections (such as 2>&-), its
# picture waited for, then its close button; fails with NAME.
failed=0
play() {
  local name="$1"
  shift
  local window
  rm -f "$reports"/*
  eval 'BLASTER="A220 I5 D1" SDL_AUDIODRIVER=nosuchdriver LSAN_OPTIONS="suppressions=$here/lsan.supp" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$reports/asan" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$reports/ubsan" "$game" --no-settings '"$*"' &'
  local pid=$!
  if ! window="$(find_window "$pid" 30)"; then
    echo "FAIL $name: no window within 30 s"
  elif ! wait_picture "$pid" 15; then
    echo "FAIL $name: the window stayed black for 15 s"
  else
    python3 "$here/close_window.py" "$window"
    wait_end "$pid" 50
    if [ "$ended" = 0 ]; then
      echo "ok   $name: the picture shown, ended at the close button with status 0"
      return 0
    fi
    echo "FAIL $name: at the close button: $ended"
  fi
  cat "$reports"/* 2>/dev/null
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  failed=$((failed + 1))
}

play "standard error closed" '2>&-'
play "all three streams closed" '<&- >&- 2>&-'
exit "$failed"
