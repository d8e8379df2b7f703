#!/usr/bin/env bash
# The real program with streams from outside: a line said into a pipe whose reader has gone
# (`hexavarion 2>&1 >/dev/null | true`) is lost and the program plays on and keeps its
# settings; a recording written into such a pipe (`--record=/dev/stdout | head -c 100`) is
# told of as not written whole, with status 1; both ended with status 141, by SIGPIPE. A
# named pipe given to --record is waited on until its reader opens it. And the kept settings
# reach the disk before they are renamed into place (strace shows the new file's fsync
# before the rename).
# Usage: outside_streams.sh PATH_TO_HEXAVARION A_RECORDING_THAT_ENDS_ITSELF
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
recording="$2"
[ -x "$game" ] || { echo "no program at $game"; exit 1; }
[ -f "$recording" ] || { echo "no recording at $recording"; exit 1; }
command -v strace >/dev/null || { echo "strace is not installed (scripts/test.sh installs it)"; exit 1; }
source "$here/../../scripts/x_display.sh"
rerun_on_display --timeout 190 "$@"
source "$here/x_session.sh"
begin_check
export XDG_CONFIG_HOME="$work/config" BLASTER="A220 I5 D1" SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
settings="$XDG_CONFIG_HOME/hexavarion/settings.conf"
mkdir -p "$(dirname "$settings")"

# Descriptor 9 on a pipe nobody reads: a named pipe opened both ways (so that opening its
# writing end does not wait), its writing end opened, then the reading one closed.
mkfifo "$work/pipe"
exec 8<>"$work/pipe" 9>"$work/pipe" 8<&-

echo "== a settings file not understood, told of into a pipe nobody reads"
printf 'fullscreen=perhaps\n' >"$settings"
"$game" --replay="$recording" >/dev/null 2>&9
status=$?
echo "status $status, kept: $(grep -v '^#' "$settings" | tr '\n' ' ')"
[ "$status" = 0 ] || fail "the replay ended with status $status"
grep -qx 'fullscreen=no' "$settings" || fail "the settings were not written anew"
exec 9>&-

echo "== a recording into a named pipe, its reader gone as soon as it opened it"
mkfifo "$work/recording"
"$game" --no-settings --record="$work/recording" 2>"$work/stderr" &
game_pid=$!
# Opening the reading end waits for the program, which waits for a reader to open its pipe.
exec 7<"$work/recording"
exec 7<&-
if window="$(find_window "$game_pid" 60)" && wait_picture "$game_pid" 30; then
  python3 "$here/close_window.py" "$window"
  wait_end "$game_pid" 100
  game_pid=""
  echo "status $ended, said: $(cat "$work/stderr")"
  [ "$ended" = 1 ] || fail "the session ended with status $ended"
  grep -qx "hexavarion: the recording $work/recording could not be written whole" "$work/stderr" ||
    fail "the recording's loss was not told of"
else
  fail "no picture within 90 s: $(cat "$work/stderr")"
fi

echo "== the kept settings on the disk before they take the old file's place"
# LeakSanitizer cannot work under ptrace.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -e trace=openat,fsync,rename,renameat,renameat2 -o "$work/strace" "$game" --replay="$recording" \
  >/dev/null 2>"$work/stderr" || fail "the replay under strace ended with status $?: $(cat "$work/stderr")"
python3 - "$work/strace" "$settings" <<'PY' || fail "the settings were not put on the disk before the rename, or the rename after it"
import re, sys
lines = open(sys.argv[1]).read().splitlines()
settings = re.escape(sys.argv[2])
made = [(i, m.group(1), m.group(2)) for i, line in enumerate(lines)
        if (m := re.search(r'openat\(AT_FDCWD, "(' + settings + r'\.\d+\.new)", [^)]*O_EXCL[^)]*\) = (\d+)', line))]
if len(made) != 1:
    sys.exit(f"the new settings file was made {len(made)} times")
at, new, fd = made[0]
synced = [i for i, line in enumerate(lines) if i > at and re.search(rf'\bfsync\({fd}\) += 0', line)]
renamed = [i for i, line in enumerate(lines)
           if re.search(r'rename(at2?)?\(.*"' + re.escape(new) + r'", .*"' + settings + r'"', line)]
# The rename itself on the disk: the folder opened and put there after it.
folder = re.escape(sys.argv[2].rsplit("/", 1)[0])
opened = [(i, m.group(1)) for i, line in enumerate(lines) if renamed and i > renamed[0]
          if (m := re.search(r'openat\(AT_FDCWD, "' + folder + r'/?", [^)]*O_DIRECTORY[^)]*\) = (\d+)', line))]
folder_synced = [i for at_folder, folder_fd in opened for i, line in enumerate(lines)
                 if i > at_folder and re.search(rf"\bfsync\({folder_fd}\) += 0", line)]
print(f"made at line {at + 1}, fsync at {[i + 1 for i in synced]}, renamed at {[i + 1 for i in renamed]}, "
      f"the folder put on the disk at {[i + 1 for i in folder_synced]}")
sys.exit(0 if synced and renamed and synced[0] < renamed[0] and folder_synced else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
