#!/usr/bin/env bash
# Checks the product as a packager and a player get it: a release build in Debian's games
# layout (the "deb" preset, build/deb), its .deb made by cpack, unpacked with dpkg-deb -x;
# the desktop entry and the metainfo validated; the unpacked game started with no BLASTER
# under Xvfb, where its window must show the title; the same tree moved elsewhere replaying
# a recording; the players' README in the doc folder; and lintian with no error. Prints the
# installed tree, the package's size and lintian's output. Called by test.sh; RECORDINGS
# names the folder of the test build's recordings (build/test/recordings).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
recordings="${RECORDINGS:-$root/build/test/recordings}"
source "$root/scripts/ensure_packages.sh"
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${HEXAVARION_TEST_PACKAGES[@]}" "${HEXAVARION_PACKAGE_CHECK_PACKAGES[@]}"

build="$root/build/deb"
(cd "$root" && cmake --preset deb >/dev/null && cmake --build --preset deb -j "${HEXAVARION_JOBS:-$(nproc)}" >/dev/null)
rm -f "$build"/hexavarion_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/hexavarion_*.deb)"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
echo "installed tree:"
(cd "$unpacked" && find . -mindepth 1 | sort | sed 's/^/  /')

failed=0
check() {
  local name="$1"
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "package check $name: ok"
  else
    echo "package check $name: FAILED"
    cat "$work/out"
    failed=$((failed + 1))
  fi
}

check desktop-file-validate desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
check appstreamcli appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
check man-page bash -c 'LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>&1 >/dev/null | (! grep .)' man "$unpacked/usr/share/man/man6/hexavarion.6.gz"
check control bash -c 'dpkg-deb -f "$1" Section Depends Maintainer | tee /dev/stderr | grep -q "^Section: games" &&
                       dpkg-deb -f "$1" Depends | grep -q libsdl2' control "$deb"
# The README a player finds in the doc folder is the players' own: every option the program
# lists, where the settings go; the developers' README.md is not shipped.
check players-readme bash -c 'readme="$1/usr/share/doc/hexavarion/README"; [ ! -e "${readme}.md" ] &&
  grep -q "~/.config/hexavarion/settings.conf" "$readme" && ! grep -q "scripts/\|cmake" "$readme" &&
  for option in $("$2" --help | sed -n "s/^  \(--[a-z-]*\).*/\1/p"); do
    grep -q -- "$option" "$readme" || { echo "README does not name $option"; exit 1; }; done' \
  readme "$unpacked" "$build/hexavarion"

# The unpacked game in a window, with no BLASTER: the title shows (the window against its
# picture as our tool renders it from the data files).
"$build/tools/show_picture" "$unpacked/usr/share/games/hexavarion/zerlin.pal" \
  "$unpacked/usr/share/games/hexavarion/zerlin.bsv" "$work/title.png" >/dev/null
check title-in-window timeout 120 bash "$root/scripts/x_display.sh" \
  bash "$root/tests/smoke/title_window.sh" "$unpacked/usr/games/hexavarion" "$work/title.png" "$work/screen.png"
[ -f "$work/screen.png" ] && cp "$work/screen.png" "$build/unpacked_title.png"

# The same tree moved elsewhere, started from another folder: it finds its data beside
# itself and replays a recording to the same end (no window needed).
mkdir -p "$work/moved/somewhere"
mv "$unpacked/usr" "$work/moved/somewhere/tree"
if [ -s "$recordings/title_then_close.recording" ]; then
  check moved-tree bash -c 'cd / && env -u BLASTER XDG_DATA_DIRS=/nonexistent SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 60 "$1" --no-settings --replay="$2"' moved "$work/moved/somewhere/tree/games/hexavarion" "$recordings/title_then_close.recording"
  # With its data gone, the replay fails and standard error names the file and the folders.
  mv "$work/moved/somewhere/tree/share/games/hexavarion" "$work/moved/data-elsewhere"
  check missing-data bash -c 'cd / && ! env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_DIRS=/nonexistent \
    timeout 60 "$1" --no-settings --replay="$2" </dev/null 2>"$3" ; grep "the data file .* was not found (folders searched: .*share/games/hexavarion" "$3"' \
    missing "$work/moved/somewhere/tree/games/hexavarion" "$recordings/title_then_close.recording" "$work/missing.err"
else
  echo "package check moved-tree: FAILED (no recording at $recordings; the test build's tests write it)"
  failed=$((failed + 1))
fi

echo "lintian:"
lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" | tee "$work/lintian" | sed 's/^/  /' || true
if grep -q "^E:" "$work/lintian"; then
  echo "package check lintian: FAILED (errors above)"
  failed=$((failed + 1))
else
  echo "package check lintian: ok (no errors)"
fi

[ "$failed" -eq 0 ]
