#!/usr/bin/env bash
# Runs on an X server (DISPLAY set): starts the game with no BLASTER in its environment,
# waits for its window, and checks that the window shows the title: its picture, at the size
# of the title picture rendered from the data files, is close to that above the menu, and far
# from black. Then closes the window; the game must end with status 0.
# Usage: title_window.sh PATH_TO_HEXAVARION TITLE_PNG SCREENSHOT_PNG_TO_WRITE
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/x_session.sh"
game="$1"
title="$2"
screenshot="$3"
magick=/usr/bin/convert
compare=/usr/bin/compare

env -u BLASTER SDL_AUDIODRIVER=dummy "$game" --no-settings &
pid=$!
if ! window="$(find_window "$pid" 30)"; then
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window opened"; exit 1; }
  echo "no window titled Hexavarion within 30 s"; kill "$pid"; exit 1
fi

# The top 60 per cent: the name, the pegs and the motto; the menu pulses below them.
top() { "$magick" "$1" -gravity north -crop 100%x60%+0+0 +repage "$2"; }
title_size="$(/usr/bin/identify -format '%wx%h' "$title")"
top "$title" "$screenshot.title-top.png"
top_pixels="$(/usr/bin/identify -format '%[fx:w*h]' "$screenshot.title-top.png")"
# The title fades in; its picture is steady after a few seconds (only the menu pulses).
distance=""
for _ in $(seq 1 20); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "the game ended at its title (a refusal?)"; exit 1; }
  import -window "$window" "$screenshot" 2>/dev/null || continue
  "$magick" "$screenshot" -filter point -resize "$title_size!" "$screenshot.small.png"
  top "$screenshot.small.png" "$screenshot.top.png"
  # The share of pixels that differ by more than a fifth: about 1 % where the scalers round
  # rows differently; a black window differs in half, the title mirrored in a fifth.
  differing="$("$compare" -metric AE -fuzz 20% "$screenshot.top.png" "$screenshot.title-top.png" null: 2>&1 || true)"
  distance="$(awk -v n="$differing" -v size="$top_pixels" 'BEGIN { if (n ~ /^[0-9]+$/) printf "%.4f", n / size }')"
  if awk -v d="$distance" 'BEGIN { exit !(d != "" && d < 0.02) }'; then break; fi
done
black="$("$magick" "$screenshot.small.png" -format '%[fx:mean]' info:)"
echo "window $window: share of pixels unlike the title picture $distance, mean brightness $black"
python3 "$here/close_window.py" "$window"
wait_end "$pid" 100
if [ "$ended" = "still running" ]; then echo "the close button did not end the game"; kill "$pid"; exit 1; fi
[ "$ended" -eq 0 ] || { echo "the game ended with status $ended"; exit 1; }
awk -v d="$distance" -v m="$black" 'BEGIN { exit !(d != "" && d < 0.02 && m > 0.05) }' ||
  { echo "the window does not show the title"; exit 1; }
echo "the title shows"
