#!/usr/bin/env bash
# The Windows package played the way a Windows player would, under Wine (64-bit) on an X
# server without a screen, with a window manager:
#   - the zip holds the program, its data, the players' README and the licence, and the
#     program imports Windows' own DLLs only; its version strings and the installer's name
#     their maker and copyright;
#   - unpacked to a temporary folder and started from elsewhere, it finds its data beside
#     itself, opens its window and draws the title menu exactly as the native build does;
#   - a two-player match is played with the mouse to a win (the code entered, then guessed),
#     each click made once at a player's pace and each taken,
#     the sound reaches the system's default device, and EXIT ends it with status 0;
#   - that match, recorded under Wine, replays on Linux to the same end, and a recording
#     made on Linux replays under Wine to the same end (same time, status, last frame and
#     sounds: the program compares them itself);
#   - the command line answers as on Linux, in a pipe and, started as from cmd (no standard
#     handles, a console), in that console; the close button ends it with status 0, Alt+Enter
#     switches to the full screen and back;
#   - started as from the desktop (no standard handles), what it has to say at the end comes
#     in a message box;
#   - the installer installs it, refuses to replace it while it runs, replaces it once it
#     has ended, and its uninstaller takes all of it away but the settings and screenshots.
# Skips, saying so, only where Wine cannot be installed.
#
#   tests/windows/wine_check.sh NATIVE_HEXAVARION [LINUX_RECORDING]
#
# NATIVE_HEXAVARION is a Linux build of the same tree; its title frame is the reference.
# LINUX_RECORDING, when given, is a recording of a session that build made. The pictures
# taken (and on failure the programs' output) are left in build/windows/wine_check.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/scripts/x_display.sh"

if ! on_own_display; then
  set -e
  native="$(cd "$(dirname "${1:?usage: wine_check.sh NATIVE_HEXAVARION}")" && pwd)/$(basename "$1")"
  [ -x "$native" ] || { echo "wine check: no program at $1" >&2; exit 1; }
  source "$root/scripts/ensure_packages.sh"
  mkdir -p "$root/build"
  if ! ensure_packages wine wine64 >/dev/null 2>"$root/build/wine-install.log" || ! command -v wine >/dev/null; then
    echo "wine check: SKIPPED, Wine cannot be installed on this machine:"
    tail -n 5 "$root/build/wine-install.log"
    exit 0
  fi
  rm -f "$root/build/wine-install.log"
  ensure_packages xvfb openbox xdotool x11-apps x11-utils imagemagick python3 binutils-mingw-w64-x86-64
  recording=""
  if [ -n "${2:-}" ]; then
    [ -s "$2" ] || { echo "wine check: no recording at $2" >&2; exit 1; }
    recording="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
  fi
  packages="$(bash "$root/scripts/windows.sh" | tail -n 2)"
  exec timeout 900 bash "$x_display_script" bash "${BASH_SOURCE[0]}" "$native" "$recording" $packages
fi

native="$1"
recording="$2"
zip="$3"
setup="$4"
work="$(mktemp -d)"
keep="$root/build/windows/wine_check"
rm -rf "$keep"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null
  [ -z "${scaled_server:-}" ] || kill "$scaled_server" 2>/dev/null
  mkdir -p "$keep"
  cp "$work"/*.png "$keep"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "wine check: ok: $*"; }
fail() {
  echo "wine check: FAILED: $*"
  failures=$((failures + 1))
  mkdir -p "$keep"
  cp "$work"/*.txt "$keep"/ 2>/dev/null
  return 0
}

# --- The package's contents ------------------------------------------------------------
# Unpacked where a player might: a folder named in Cyrillic, Greek and Chinese letters, with
# blanks, none of them in the system's ANSI code page (1252, set below).
players_folder="$work/Игры Παιχνίδια 游戏"
mkdir -p "$players_folder"
(cd "$players_folder" && cmake -E tar xf "$zip")
folder="$(find "$players_folder" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
exe="$folder/hexavarion.exe"
missing=""
for file in hexavarion.exe README.txt data/zerlin.pal data/zerlin.bsv data/board.pal data/board.bsv \
            data/Zerlin.wav data/youwin.wav data/youlose.wav data/0.WAV data/4.WAV data/SOSTA1.WAV data/SOSTA2.WAV \
            data/colour-marks/board.bsv data/colour-marks/zerlin.pal; do
  [ -f "$folder/$file" ] || missing+=" $file"
done
[ ! -f "$root/LICENSE" ] || [ -f "$folder/LICENSE.txt" ] || missing+=" LICENSE.txt"
if [ -z "$missing" ]; then pass "the zip holds $(basename "$folder")/ with the program, its data, $(cd "$folder" && ls -- *.txt | tr '\n' ' ')"
else fail "the zip lacks:$missing"; fi

# The README is the players' own, with Windows' line ends: every option the program lists,
# where the settings go, where a bug is told of; none of the developers' build steps.
unnamed=""
for option in $("$native" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  grep -q -- "$option" "$folder/README.txt" || unnamed+=" $option"
done
if [ -z "$unnamed" ] && [ "$(grep -c $'\r$' "$folder/README.txt")" = "$(wc -l <"$folder/README.txt")" ] &&
   grep -qF '%APPDATA%\Hexavarion\settings.conf' "$folder/README.txt" && grep -q 'Reporting a bug' "$folder/README.txt" &&
   ! grep -q 'scripts/\|cmake\|apt-get' "$folder/README.txt"; then
  pass "README.txt is the players' ($(wc -l <"$folder/README.txt") lines, CR LF): every option, the settings' place, bug reports"
else
  fail "README.txt is not the players' README (options it does not name:${unnamed:- none})"
fi

# Windows' own DLLs only: nothing of the compiler's runtime or of SDL needs to stand beside it.
imports="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')"
foreign=""
for dll in $imports; do
  case "$dll" in
    kernel32.dll|user32.dll|gdi32.dll|winmm.dll|imm32.dll|ole32.dll|oleaut32.dll|version.dll|advapi32.dll|\
    setupapi.dll|shell32.dll|msvcrt.dll) ;;
    *) foreign+=" $dll" ;;
  esac
done
if [ -z "$foreign" ]; then pass "the program imports Windows' own DLLs only: $imports"
else fail "the program needs DLLs that Windows does not have:$foreign"; fi

# Resources of the types icon (3), icon group (14), version (16) and manifest (24), the
# version's strings in UTF-16 as Windows reads them; the manifest declares per-monitor DPI
# awareness and asks for no administrator.
version="$(basename "$folder" | sed 's/^hexavarion-//; s/-win64$//')"
types="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/The .rsrc Resource Directory section/,$p' |
         sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')"
# The icon file the resource was made from reads as the six pictures, 16 to 256 pixels.
icon_sizes="$(identify -format '%wx%h ' "$root/build/release/icons/hexavarion.ico" 2>/dev/null)"
# What grep -q searches is taken whole first, never piped in: grep ends at the first line it
# finds, the writer then dies of SIGPIPE, and under pipefail the check failed at random (for
# the installer's 1.7 MB, 3 runs in 4 of a loop).
exe_text="$(strings -n 8 "$exe")"
if [ "$types" = "3 e 10 18 " ] && grep -qx "$version" <<<"$(strings -el -n 3 "$exe")" &&
   [ "$icon_sizes" = "16x16 32x32 48x48 64x64 128x128 256x256 " ] &&
   grep -q '<dpiAwareness [^>]*>PerMonitorV2, PerMonitor<' <<<"$exe_text" &&
   grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$exe_text"; then
  pass "the program carries its icon, version $version and manifest (per-monitor DPI aware, as invoker)"
else
  fail "the program's icon, version ($version) or manifest resource is missing (resource types: $types; icon: $icon_sizes)"
fi
# The version strings a player reads in the file's properties (and the Task Manager): who
# made it and its copyright, for the game and the installer alike.
version_strings() { python3 "$root/dist/version_strings.py" "$1" 2>&1; }
made_by="CompanyName=The Hexavarion developers"
copyright="LegalCopyright=Copyright [0-9]\{4\} The Hexavarion developers, GPL-2.0-or-later"
exe_versions="$(version_strings "$exe")"
setup_versions="$(version_strings "$setup")"
if grep -qx "$made_by" <<<"$exe_versions" && grep -qx "$copyright" <<<"$exe_versions" &&
   grep -qx "$made_by" <<<"$setup_versions" && grep -qx "$copyright" <<<"$setup_versions" &&
   grep -qx "FileDescription=Hexavarion $version setup" <<<"$setup_versions"; then
  pass "the game's and the installer's version strings name their maker and copyright"
else
  fail "version strings: the game's $(version_strings "$exe" | tr '\n' ' '); the installer's $(version_strings "$setup" | tr '\n' ' ')"
fi

# --- The desktop ------------------------------------------------------------------------
openbox >/dev/null 2>&1 &
pids+=($!)
# A fresh Wine prefix, and a home whose ALSA default is a file: what Wine plays goes there
# (float32 stereo at 44.1 kHz) instead of to a sound card the machine lacks.
# Wine's names of files in UTF-8 (a C locale would leave it ASCII), and the Windows locale
# en-US that the C locale stands for, whose ANSI code page is 1252.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home" LC_ALL=C.UTF-8
mkdir -p "$HOME"
cat > "$HOME/.asoundrc" <<EOF
pcm.!default { type file slave.pcm "null" file "$work/sound.raw" format "raw" }
EOF
start_prefix="$(date +%s.%N)"
wineboot -i >/dev/null 2>&1
# Wine's ALSA driver, not a sound server it might find or start.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
echo "wine check: a fresh prefix in $(awk -v a="$start_prefix" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s"
code_page="$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null | tr -d '\r' |
  awk '$1 == "ACP" {print $3}')"
if [ "$code_page" = 1252 ]; then pass "the system's ANSI code page is 1252"
else fail "the system's ANSI code page is '$code_page', not 1252"; fi
# The emulated PC's environment has the card's BLASTER by default, on Windows as on Linux.
unset BLASTER
export ASAN_OPTIONS=detect_leaks=0
cd "$work"

# The window of a program, 960 x 720 (or SIZE), within 30 s; empty if none. Its own: the
# window of the program before it may still stand for a moment after that one has ended.
find_full_window() {
  local pid="$1" size="${2:-960x720}" window
  for _ in $(seq 1 150); do
    for window in $(xdotool search --onlyvisible --pid "$pid" --name '^Hexavarion$' 2>/dev/null); do
      if xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: $size\$"; then
        echo "$window"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# wait_end PID TENTHS, shared with the smoke tests.
source "$root/tests/smoke/x_session.sh"
# Clicks at a player's pace, each once (pace_click, pace_lost), shared with the native match.
source "$root/tests/smoke/player_pace.sh"

# shows_picture WINDOW PICTURE OUT: waits up to 20 s for the window to show PICTURE pixel
# for pixel; the last capture in OUT.
shows_picture() {
  for _ in $(seq 1 80); do
    capture "$1" "$3"
    identical_pictures "$3" "$2" && return 0
    sleep 0.25
  done
  return 1
}

# --- The reference: the native build's title frame -----------------------------------
# The game's pointer where its start put it, in the middle: the pointer stays outside the
# window in this run and in each run whose title is compared with it.
park_pointer
SDL_AUDIODRIVER=dummy "$native" --no-settings >"$work/native-stdout.txt" 2>&1 &
native_pid=$!
pids+=($native_pid)
window="$(find_full_window "$native_pid")"
reference=""
if [ -n "$window" ] && ! pointer_outside "$window"; then
  fail "the native build's window opened under the pointer parked at the screen's bottom right"
elif [ -n "$window" ] && title_stands "$window" "$work/native-title.png"; then
  reference="$work/native-title.png"
fi
python3 "$root/tests/smoke/close_window.py" "$window" 2>/dev/null
wait_end "$native_pid" 100
[ "$ended" != "still running" ] || kill "$native_pid" 2>/dev/null
if [ -z "$reference" ]; then
  fail "the native build drew no steady title menu to compare with"
  exit 1
fi

# --- A match under Wine -------------------------------------------------------------
# Started from another folder: the data must be found beside the executable. The session is
# recorded, into the players' folder, to be replayed on Linux.
park_pointer
match_recording="$players_folder/партия αγώνας 比赛.recording"
wine "$exe" --no-settings --record="$match_recording" >"$work/wine-stdout.txt" 2>"$work/wine-stderr.txt" &
game_pid=$!
pids+=($game_pid)
window="$(find_full_window "$game_pid")"
if [ -z "$window" ]; then
  wait_end "$game_pid" 1
  fail "no window under Wine within 30 s (status: $ended)"
  exit 1
fi
pass "the window appears under Wine"

if ! pointer_outside "$window"; then fail "the window under Wine opened under the pointer parked at the screen's bottom right"
elif shows_picture "$window" "$reference" "$work/wine-title.png"; then pass "the title menu under Wine is the native build's title frame, pixel for pixel"
else fail "the title under Wine differs from the native build's (wine-title.png, native-title.png)"; fi

# The match at a player's pace: PLAYERS, SOUND off and on, START, the code and the same
# colours as the guess. A click while the game is not reading the mouse is lost, as on the
# real machine; these come while it reads.
pace_start "$work/clicks"
pace_wait_steady "$window" 10 160 100
if ! pace_match "$window"; then
  fail "the board did not stand still within 10 s of START"
elif pace_won "$window" 30; then
  pass "a two-player match is played to a win"
else
  capture "$window" "$work/wine-end.png"
  fail "no win shown after the code was entered and guessed (wine-end.png)"
fi
if lost="$(pace_lost)"; then pass "each of the match's $pace_count clicks, made once at a player's pace, was taken"
else fail "clicks lost: $lost"; cp "$work"/clicks/*.png "$work"/ 2>/dev/null; fi

xdotool key Return
title_stands "$window" "$work/wine-title-again.png" || fail "Enter did not bring the title back"
# EXIT: the window goes, so there is no picture to wait for.
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(pace_point 300 171) sleep 0.08 mousedown 1 sleep 0.12 mouseup 1
wait_end "$game_pid" 100
if [ "$ended" = "0" ]; then pass "EXIT ends the program with status 0"
else fail "EXIT: status $ended 10 s after the click"; cat "$work/wine-stderr.txt"; fi

# The sound reached the default device: Wine's samples, float32, well away from silence.
loudest="$(python3 - "$work/sound.raw" <<'EOF'
import array, sys
samples = array.array("f")
try:
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 4 * 4])
except OSError:
    pass
print(f"{max((abs(s) for s in samples), default=0.0):.3f} {len(samples) / 2 / 44100:.1f}")
EOF
)"
if awk -v l="${loudest%% *}" 'BEGIN { exit !(l > 0.05) }'; then
  pass "the sound was played through the default device (peak ${loudest%% *}, ${loudest##* } s)"
else
  fail "no sound reached the default device (peak and seconds: $loudest)"
fi

# --- Recordings, both ways -----------------------------------------------------------
if [ -s "$match_recording" ]; then
  SDL_AUDIODRIVER=dummy timeout 300 "$native" --no-settings --replay="$match_recording" >"$work/native-replay.txt" 2>&1
  status=$?
  if [ "$status" = "0" ]; then pass "the match recorded under Wine replays on Linux to the same end"
  else fail "the match recorded under Wine, replayed on Linux: status $status"; cat "$work/native-replay.txt"; fi
else
  fail "the match under Wine left no recording"
fi
if [ -n "$recording" ]; then
  timeout 300 wine "$exe" --no-settings --replay="$recording" >"$work/wine-replay.txt" 2>&1
  status=$?
  if [ "$status" = "0" ]; then pass "a recording made on Linux ($(basename "$recording")) replays under Wine to the same end"
  else fail "the Linux recording $(basename "$recording") replayed under Wine: status $status"; cat "$work/wine-replay.txt"; fi
fi

# --- The command line -------------------------------------------------------------------
# What it prints (Windows' line ends aside) and its status, beside the native build's.
for arguments in --version --help --no-such-option "--record=a --replay=b"; do
  # shellcheck disable=SC2086
  native_says="$("$native" $arguments 2>&1; echo "status $?")"
  # shellcheck disable=SC2086
  wine_says="$(wine "$exe" $arguments 2>&1 | tr -d '\r'; echo "status ${PIPESTATUS[0]}")"
  if [ "$wine_says" = "$native_says" ]; then pass "hexavarion $arguments: as on Linux (${native_says##*$'\n'})"
  else fail "hexavarion $arguments: under Wine '$wine_says', on Linux '$native_says'"; fi
done

# --- Started from a console --------------------------------------------------------------
# As cmd starts a GUI program: from a console of its own, no standard handles handed over
# (tests/windows/console_parent.c, which writes down what the console shows). The usage, an
# error's line, and a line said while it plays (a kept settings file it does not understand,
# with a replay to the end) show in that console.
x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$work/console_parent.exe" "$here/console_parent.c"
in_console() {
  rm -f "$work/console.txt"
  timeout 120 wine "$work/console_parent.exe" "$(winepath -w "$work/console.txt")" "$(winepath -w "$exe")" "$@" >/dev/null 2>&1
  console_status=$?
  console_says="$(cat "$work/console.txt" 2>/dev/null)"
}
for arguments in --help --no-such-option; do
  native_says="$("$native" $arguments 2>&1)"
  native_status=$?
  # shellcheck disable=SC2086
  in_console $arguments
  if [ "$console_says" = "$native_says" ] && [ "$console_status" = "$native_status" ]; then
    pass "hexavarion $arguments from a console: its words in the console, as on Linux (status $console_status)"
  else
    fail "hexavarion $arguments from a console (status $console_status): '$console_says'"
  fi
done
short_recording="$(dirname "${recording:-.}")/title_then_close.recording"
roaming="$(winepath -u "$(wine cmd /c echo "%APPDATA%" 2>/dev/null | tr -d '\r')" 2>/dev/null)/Hexavarion"
if [ -s "$short_recording" ]; then
  mkdir -p "$roaming"
  printf 'no settings here\n' >"$roaming/settings.conf"
  in_console --replay="$(winepath -w "$short_recording")"
  if [ "$console_status" = 0 ] && grep -q '^hexavarion: the settings file .*settings.conf is not understood' <<<"$console_says"; then
    pass "a line said while the game plays shows in the console: $(head -c 90 <<<"$console_says")..."
  else
    fail "the settings' line from a console (status $console_status): '$console_says'"
  fi
  rm -rf "$roaming"
fi

# --- The close button, Alt+Enter, F12 and the kept settings ---------------------------
# The one run that keeps its settings: in %APPDATA%\Hexavarion, and F12's screenshot in the
# Pictures folder's Hexavarion, both inside the fresh prefix.
wine "$exe" >"$work/wine-close-stdout.txt" 2>&1 &
game_pid=$!
pids+=($game_pid)
window="$(find_full_window "$game_pid")"
if [ -n "$window" ] && title_stands "$window" "$work/close-run-title.png"; then
  # Alt+Enter to the window, after a click into the title's picture (no menu item there:
  # the game only draws its menu again), since Wine does not always hand the keyboard to a
  # window the window manager activates: the keys are sent once the window has the keyboard.
  # Each switch is asked for once, and waited for until it stands (10 s at most): under
  # openbox Wine may go back and forth between the two sizes for a moment after a switch,
  # and the game asks again for a full screen given up for a quarter of a second, so a
  # switch stands once every look at the window, 50 ms apart for 0.3 s, finds the new size.
  size_now() { xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
  with_keyboard() {
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool mousemove --window "$window" 150 150 click 1
    for _ in $(seq 1 50); do
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0
      sleep 0.1
    done
    return 1
  }
  switch_to() {
    local looks=0
    size=""
    with_keyboard || { size="(the window never had the keyboard)"; return; }
    xdotool key alt+Return
    for _ in $(seq 1 200); do
      size="$(size_now)"
      if [ "$size" = "$1" ]; then looks=$((looks + 1)); else looks=0; fi
      [ "$looks" -gt 6 ] && return
      sleep 0.05
    done
  }
  switch_to 1280x1024
  full="$size"
  switch_to 960x720
  back="$size"
  if [ "$full" = "1280x1024" ] && [ "$back" = "960x720" ]; then pass "Alt+Enter: the full screen ($full) and back ($back)"
  else
    fail "Alt+Enter: $full, then $back (the screen is 1280x1024, the window 960x720); window $window, active $(xdotool getactivewindow 2>&1), windows: $(xdotool search --name Hexavarion 2>/dev/null | tr '\n' ' ')"
  fi
  # F12, then the close button once the program has said where the screenshot went.
  with_keyboard
  xdotool key F12
  for _ in $(seq 1 50); do
    grep -q 'screenshot saved' "$work/wine-close-stdout.txt" && break
    sleep 0.1
  done
  python3 "$root/tests/smoke/close_window.py" "$window"
  wait_end "$game_pid" 100
  if [ "$ended" = "0" ]; then pass "the close button ends the program with status 0"
  else fail "the close button: status $ended 10 s after the request"; fi
  users="$WINEPREFIX/drive_c/users"
  settings="$(find -L "$users" -path '*/AppData/Roaming/Hexavarion/settings.conf' 2>/dev/null | head -n 1)"
  # Its lines end in CR LF, as a Windows player's editor expects.
  if [ -n "$settings" ] && tr -d '\r' <"$settings" | grep -qx 'fullscreen=no' && grep -q '^window-place=' "$settings" &&
     [ "$(grep -c $'\r$' "$settings")" = "$(wc -l <"$settings")" ] && [ "$(ls "$(dirname "$settings")" | wc -l)" = 1 ]; then
    pass "the settings kept in %APPDATA%\\Hexavarion\\settings.conf, in CR LF lines: $(grep -v '^#' "$settings" | tr -d '\r' | tr '\n' ' ')"
  else
    fail "no settings file in %APPDATA%\\Hexavarion (found: '${settings}'), the run said: $(tr -d '\r' <"$work/wine-close-stdout.txt")"
  fi
  shot="$(find -L "$users" "$HOME" -path '*Pictures/Hexavarion/hexavarion-*.png' 2>/dev/null | head -n 1)"
  if [ -n "$shot" ] && [ "$(identify -format '%wx%h' "$shot" 2>/dev/null)" = 1600x1200 ] &&
     grep -q 'hexavarion: screenshot saved: C:\\users\\.*\\Hexavarion\\hexavarion-' "$work/wine-close-stdout.txt"; then
    pass "F12: a 1600x1200 screenshot in the Pictures folder ($(basename "$shot"))"
  else
    fail "F12 under Wine: no screenshot in the Pictures folder (found: '${shot}'), the run said: $(tr -d '\r' <"$work/wine-close-stdout.txt")"
  fi
else
  fail "no window for the close-button run"
fi

# --- A data file missing ----------------------------------------------------------------
# The error report on the game's screen waits for a key, then the program ends with the
# status of "File not found", 53, and names the file and every folder searched on standard
# error, each as Windows names it: the copy's data folder in the players' folder, and the
# folder HEXAVARION_DATA names (in the same scripts).
broken="$players_folder/копия αντίγραφο 副本"
cp -r "$folder" "$broken"
rm "$broken/data/zerlin.pal"
extra_data="$work/Данные Δεδομένα 数据"
# It keeps its settings too, over the ones the run above left (marked, to tell them apart).
[ -z "${settings:-}" ] || echo "# left by the run before" >>"$settings"
HEXAVARION_DATA="$(winepath -w "$extra_data" 2>/dev/null)" wine "$broken/hexavarion.exe" \
  >"$work/wine-missing-stdout.txt" 2>"$work/wine-missing-stderr.txt" &
game_pid=$!
pids+=($game_pid)
window="$(find_full_window "$game_pid")"
# The key once the report is whole: its prompt's last letter, at column 31 of row 3 (white on
# black), is drawn just before the report empties the keyboard's buffer and waits; a key
# before that would be thrown away with the buffer.
report_whole() {
  capture "$window" "$work/wine-error-report.png" &&
    [ "$(count_colour "$work/wine-error-report.png" \
         "$(identify -format '%[fx:round(w*8/320)]x%[fx:round(h*8/200)]+%[fx:round(w*240/320)]+%[fx:round(h*16/200)]' \
            "$work/wine-error-report.png")" white)" -gt 0 ]
}
if [ -n "$window" ]; then
  for _ in $(seq 1 100); do report_whole && break; sleep 0.1; done
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key space
fi
wait_end "$game_pid" 100
missing_line="$(grep "zerlin.pal was not found" "$work/wine-missing-stderr.txt")"
named=yes
for searched in "$broken/data" "$extra_data"; do
  grep -qF "$(winepath -w "$searched" 2>/dev/null)" <<<"$missing_line" || named=""
done
if [ "$ended" = "53" ] && grep -q "^File not found in module" "$work/wine-missing-stderr.txt" && [ -n "$named" ]; then
  pass "a missing data file: the error report, a key, status 53, the file and its folders named as they are on standard error"
else
  fail "a missing data file: status $ended, standard error: $(head -c 800 "$work/wine-missing-stderr.txt")"
fi
if [ -n "${settings:-}" ] && [ -f "$settings" ] && ! grep -q "left by the run before" "$settings" &&
   [ "$(ls "$(dirname "$settings")" | wc -l)" = 1 ]; then
  pass "the settings written anew over the old file (a new file renamed over it)"
else
  fail "the settings were not written anew: $(cat "${settings:-/dev/null}" 2>&1; ls "$(dirname "${settings:-.}")")"
fi

# --- Started as from the desktop -------------------------------------------------------
# `start /unix` runs the program as Explorer does, with no standard handles. A BLASTER
# without a DMA channel makes the game refuse to start with its card message, status 0.
BLASTER="A220 I5" wine start /wait /unix "$exe" --no-settings >/dev/null 2>&1 &
start_pid=$!
pids+=($start_pid)
box=""
for _ in $(seq 1 100); do
  for candidate in $(xdotool search --name '^Hexavarion$' 2>/dev/null); do
    if ! xdotool getwindowgeometry "$candidate" 2>/dev/null | grep -q 'Geometry: 960x720'; then box="$candidate"; fi
  done
  [ -n "$box" ] && break
  kill -0 "$start_pid" 2>/dev/null || break
  sleep 0.2
done
if [ -n "$box" ]; then
  # The box's picture for the record, once it is on the screen.
  for _ in $(seq 1 50); do
    xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    sleep 0.1
  done
  timeout 5 import -window root "png:$work/message-box.png" 2>/dev/null
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  wait_end "$start_pid" 100
  if [ "$ended" = "0" ]; then pass "without a console the last words come in a message box, and OK ends the program"
  else fail "after the message box: status $ended"; fi
else
  wait_end "$start_pid" 1
  fail "started without standard handles, the program showed no message box (status: $ended)"
fi

# --- The installer ----------------------------------------------------------------------
# Installed silently for the user alone (the setup program asks for no administrator), its
# Start menu shortcut started as a player would; while that game runs, an install over it
# changes nothing and fails; once it has ended, an install over it replaces it and keeps the
# settings; uninstalled silently: nothing of it stays, but the settings and the screenshots.
if grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$(strings -n 8 "$setup")"; then
  pass "the installer ($(du -k "$setup" | cut -f1) KiB) asks for no administrator"
else
  fail "the installer does not run as its invoker"
fi
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
installed="$(windows_folder LOCALAPPDATA)/Programs/Hexavarion"
shortcut="$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Hexavarion.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Hexavarion'
started="$(date +%s.%N)"
wine "$setup" /S >/dev/null 2>&1
status=$?
install_seconds="$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')"
# What it installs: the zip's folder, file for file, and its uninstaller.
wanted="$( (cd "$folder" && find . -type f; echo ./uninstall.exe) | LC_ALL=C sort)"
got="$( (cd "$installed" 2>/dev/null && find . -type f) | LC_ALL=C sort)"
same_files=yes
for file in $(cd "$folder" && find . -type f); do cmp -s "$folder/$file" "$installed/$file" || same_files=""; done
if [ "$status" = 0 ] && [ "$got" = "$wanted" ] && [ -n "$same_files" ]; then
  pass "a silent install in $install_seconds s: the zip's $(wc -l <<<"$got") files and the uninstaller in %LOCALAPPDATA%\\Programs\\Hexavarion"
else
  fail "the silent install (status $status) put there: $(tr '\n' ' ' <<<"$got")"
fi
program="$(winepath -w "$installed/hexavarion.exe" 2>/dev/null)"
# A shortcut holds its target's path (in its link information, 8-bit) and its icon's (in
# UTF-16, after the count of its characters).
if [ -f "$shortcut" ] && grep -qxF "$program" <<<"$(strings -n 8 "$shortcut")" &&
   grep -qF "${program}" <<<"$(strings -el -n 8 "$shortcut")"; then
  pass "the Start menu shortcut starts $program and shows its icon"
else
  fail "no Start menu shortcut to $program: $(strings -el "$shortcut" 2>&1 | tr '\n' ' ')"
fi
# The installed programs list: the key's values, the size in KiB of what the folder holds.
entry="$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')"
value() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
size_kib=$(($(value EstimatedSize)))
if [ "$(value DisplayName)" = Hexavarion ] && [ "$(value DisplayVersion)" = "$version" ] &&
   [ "$(value Publisher)" = "The Hexavarion developers" ] && [ "$(value DisplayIcon)" = "$program,0" ] &&
   [ "$(value QuietUninstallString)" = "\"$(winepath -w "$installed/uninstall.exe")\" /S" ] &&
   [ "$size_kib" -ge "$(du -sk "$folder" | cut -f1)" ]; then
  pass "the installed programs list: Hexavarion $version, its publisher, icon and size ($size_kib KiB)"
else
  fail "the uninstall key holds: $(tr '\n' ' ' <<<"$entry")"
fi
# Started as the shell starts a shortcut: its target, in its working folder.
target="$(strings -n 8 "$shortcut" 2>/dev/null | grep -m 1 -i 'hexavarion\.exe$')"
park_pointer
(cd "$installed" && exec wine "$(winepath -u "$target" 2>/dev/null)") >/dev/null 2>&1 &
game_pid=$!
pids+=($game_pid)
window="$(find_full_window "$game_pid")"
titled=""
[ -n "$window" ] && pointer_outside "$window" && shows_picture "$window" "$reference" "$work/installed-title.png" && titled=yes
# The files' times are the release's, the same after a rewrite: their change times tell.
changed() { stat -c %Z "$installed/README.txt" "$installed/LICENSE.txt" "$installed/hexavarion.exe" 2>/dev/null | tr '\n' ' '; }
before="$(changed)"
wine "$setup" /S >/dev/null 2>&1
status=$?
if [ -n "$window" ] && [ "$status" != 0 ] && [ "$(changed)" = "$before" ]; then
  pass "while the installed game runs, a silent install over it changes nothing and ends with status $status"
else
  fail "a silent install over the running game: status $status, change times '$before', then '$(changed)'"
fi
[ -z "$window" ] || python3 "$root/tests/smoke/close_window.py" "$window"
wait_end "$game_pid" 100
if [ -n "$titled" ] && [ "$ended" = 0 ]; then pass "the shortcut's target shows the title, and closes with status 0"
else fail "the shortcut's program: title shown '$titled', closed with status $ended (installed-title.png)"; fi
# Once it has ended, the same install over it: the files anew, the settings as they were.
[ -z "${settings:-}" ] || cp "$settings" "$work/settings-before-upgrade.conf"
wine "$setup" /S >/dev/null 2>&1
status=$?
got="$( (cd "$installed" 2>/dev/null && find . -type f) | LC_ALL=C sort)"
if [ "$status" = 0 ] && [ "$got" = "$wanted" ] && [ "$(changed)" != "$before" ] &&
   { [ -z "${settings:-}" ] || cmp -s "$settings" "$work/settings-before-upgrade.conf"; }; then
  pass "a silent install over the installed one replaces its files and keeps the settings"
else
  fail "a silent install over the installed one: status $status, files $(tr '\n' ' ' <<<"$got"), settings $(cat "${settings:-/dev/null}" 2>&1 | tr '\n' ' ')"
fi
# The uninstaller runs on from a copy of itself in the temporary folder, so that it can take
# itself away: what it takes is looked for until it is gone, for 15 s at most.
wine "$installed/uninstall.exe" /S >/dev/null 2>&1
uninstall_left() {
  left=""
  [ ! -e "$installed" ] || left+=" the folder ($(cd "$installed" 2>/dev/null && find . | tr '\n' ' '))"
  [ ! -e "$shortcut" ] || left+=" the shortcut"
  ! wine reg query "$uninstall_key" >/dev/null 2>&1 || left+=" the uninstall key"
  [ -n "$left" ]
}
for _ in $(seq 1 30); do uninstall_left || break; sleep 0.5; done
if uninstall_left; then fail "the silent uninstall left:$left"
elif [ -n "${settings:-}" ] && [ ! -f "$settings" ]; then fail "the silent uninstall took the settings away"
elif [ -n "${shot:-}" ] && [ ! -f "$shot" ]; then fail "the silent uninstall took the screenshot away"
else pass "a silent uninstall leaves no file, shortcut or key behind, and the settings and screenshots where they were"; fi

# --- Scaled displays ----------------------------------------------------------------------
# On a 2560 x 1600 screen, with Wine's display scale (LogPixels) at 150 % and then 200 %,
# the window opens at 1440 x 1080 and 1920 x 1440; at 150 % it shows the native build's
# title in a window of that size pixel for pixel (drawn for the display's own pixels), with
# the pointer moved into the window's top left: the game's arrow follows it there.
# A new scale takes with a new Wine server, on an X server of its own.
restart_wine() { wineserver -k 2>/dev/null; wineserver -w; }
restart_wine
HEXAVARION_XVFB_SCREEN=2560x1600x24 start_display
scaled_server="$x_server_pid"
export DISPLAY="$x_display"
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
# pointer_to_top_left WINDOW: once the title menu stands (the game's mouse driver was reset at
# its start, before the title), the pointer, parked outside until then, moved into the
# window's top left; false when it was not outside or the title never stood.
pointer_to_top_left() {
  pointer_outside "$1" && title_stands "$1" "$work/before-pointer.png" && xdotool mousemove --window "$1" 0 0
}
park_pointer
SDL_AUDIODRIVER=dummy "$native" --no-settings --window-size=1440x1080 >"$work/native-1440x1080.txt" 2>&1 &
native_pid=$!
pids+=($native_pid)
window="$(find_full_window "$native_pid" 1440x1080)"
scaled_reference=""
if [ -n "$window" ] && pointer_to_top_left "$window" &&
   title_stands "$window" "$work/native-title-1440x1080.png" corner; then
  scaled_reference="$work/native-title-1440x1080.png"
else
  fail "the native build drew no steady title in a 1440x1080 window (window '$window': $(xdotool search --name '^Hexavarion$' getwindowgeometry %@ 2>&1 | tr '\n' ' '))"
fi
python3 "$root/tests/smoke/close_window.py" "$window" 2>/dev/null
wait_end "$native_pid" 100
for scale in "144 1440x1080" "192 1920x1440"; do
  read -r dots size <<<"$scale"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dots" /f >/dev/null 2>&1
  restart_wine
  park_pointer
  wine "$exe" --no-settings --no-audio >"$work/wine-scaled-$dots.txt" 2>&1 &
  game_pid=$!
  pids+=($game_pid)
  window="$(find_full_window "$game_pid" "$size")"
  if [ -z "$window" ]; then
    fail "at $((dots * 100 / 96)) % the window did not open at $size: $(xdotool search --onlyvisible --name '^Hexavarion$' getwindowgeometry %@ 2>&1 | tr '\n' ' ')"
  elif [ "$dots" != 144 ]; then
    pass "at $((dots * 100 / 96)) % the window opens at $size"
  elif ! pointer_to_top_left "$window"; then
    fail "at $((dots * 100 / 96)) % no title stood in the window, or the pointer could not be moved into it from outside"
  elif [ -z "$scaled_reference" ]; then
    pass "at $((dots * 100 / 96)) % the window opens at $size (no native picture to compare with)"
  elif shows_picture "$window" "$scaled_reference" "$work/wine-title-$size.png"; then
    pass "at $((dots * 100 / 96)) % the window opens at $size, its title the native build's at that size, pixel for pixel"
  else
    fail "at $((dots * 100 / 96)) % the title differs from the native build's at $size (wine-title-$size.png)"
  fi
  [ -z "$window" ] || python3 "$root/tests/smoke/close_window.py" "$window"
  wait_end "$game_pid" 100
done

if [ "$failures" -ne 0 ]; then
  echo "wine check: $failures failed; the pictures and the programs' output are in $keep"
  exit 1
fi
echo "wine check: all passed"
