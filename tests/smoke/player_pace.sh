# Clicks made at a player's pace, each once, and the check that the game took every one.
# Sourced by the native match in a window (player_match.sh) and the Wine check.
#
# A player's pace: the pointer moved, 80 ms, the button held 120 ms, 250 ms to the next
# move. After each release the window is captured (xwd: about 20 ms, well inside the 250 ms);
# once the match is over, pace_lost compares each capture with the one before it where the
# click shows (a digit of the menu, a slot of the board, away from the pointer): a click that
# changed nothing there was lost. Nothing is clicked twice.
#
#   pace_start DIR              captures go to DIR
#   pace_click WINDOW X Y WHAT REGION
#                               clicks at driver position X,Y (x 0..639, y 0..199) of a
#                               960 x 720 window; WHAT names the click, REGION ("X Y W H", in
#                               the 320 x 200 picture's pixels) is where it must show
#   pace_wait_steady WINDOW SECONDS
#                               waits, as a player does, until the picture stands still
#                               (the title, the board after START); the last click and the
#                               next one are compared with that picture
#   pace_match WINDOW           a two-player match: PLAYERS, SOUND twice, START, the code and
#                               the same colours as the guess; the win is the caller's to see
#   pace_lost                   prints each click lost; status 1 when one was
pace_magick=/usr/bin/convert
pace_compare=/usr/bin/compare

pace_start() {
  pace_dir="$1"
  pace_count=0
  pace_clicks=()
  mkdir -p "$pace_dir"
}

pace_capture() { xwd -silent -id "$1" >"$pace_dir/$2.xwd" 2>/dev/null; }

# The window point of a driver position: x in half columns, y in rows, each row 3.6 window
# rows high.
pace_point() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", (x + 0.5) * 1.5, (y + 0.5) * 3.6 }'; }

pace_click() {
  local window="$1" what="$4" region="$5" released
  [ -f "$pace_dir/$pace_count.xwd" ] || pace_capture "$window" "$pace_count"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(pace_point "$2" "$3") sleep 0.08 mousedown 1 sleep 0.12 mouseup 1
  released="$(date +%s.%N)"
  pace_count=$((pace_count + 1))
  pace_capture "$window" "$pace_count"
  pace_clicks+=("$what|$region")
  sleep "$(awk -v t="$released" -v now="$(date +%s.%N)" 'BEGIN { r = t + 0.25 - now; printf "%.3f", (r > 0 ? r : 0) }')"
}

pace_wait_steady() {
  local window="$1" seconds="$2"
  [ -f "$pace_dir/$pace_count.xwd" ] || pace_capture "$window" "$pace_count"
  for _ in $(seq 1 $((seconds * 4))); do
    sleep 0.25
    pace_capture "$window" steady
    if cmp -s "$pace_dir/steady.xwd" "$pace_dir/$pace_count.xwd"; then return 0; fi
    mv "$pace_dir/steady.xwd" "$pace_dir/$pace_count.xwd"
  done
  return 1
}

# Window pixels of a region of the picture.
pace_crop() {
  read -r x y w h <<<"$2"
  "$pace_magick" "xwd:$1" -crop "$(awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" \
    'BEGIN { printf "%dx%d+%d+%d", w * 3, h * 3.6, x * 3, y * 3.6 }')" +repage "$3"
}

pace_lost() {
  local i what region differing lost=0
  for i in $(seq 1 "$pace_count"); do
    what="${pace_clicks[$((i - 1))]%%|*}"
    region="${pace_clicks[$((i - 1))]#*|}"
    pace_crop "$pace_dir/$((i - 1)).xwd" "$region" "$pace_dir/before.png"
    pace_crop "$pace_dir/$i.xwd" "$region" "$pace_dir/after.png"
    differing="$("$pace_compare" -metric AE "$pace_dir/before.png" "$pace_dir/after.png" null: 2>&1)"
    if [ "$differing" = 0 ]; then
      echo "click $i ($what) was lost: nothing changed where it shows ($region of the picture)"
      "$pace_magick" "xwd:$pace_dir/$((i - 1)).xwd" "$pace_dir/click-$i-before.png"
      "$pace_magick" "xwd:$pace_dir/$i.xwd" "$pace_dir/click-$i-after.png"
      lost=$((lost + 1))
    fi
  done
  rm -f "$pace_dir"/*.xwd "$pace_dir/before.png" "$pace_dir/after.png"
  [ "$lost" -eq 0 ]
}

pace_match() {
  local window="$1" colour
  # The menu's rows in driver units: PLAYERS 147, SOUND 155, START 139; x 300 is inside
  # every item. The value of PLAYERS stands at text column 25 of row 19, that of SOUND at
  # column 24 of row 20; the pointer is parked right of the menu after each click.
  pace_click "$window" 300 147 "PLAYERS" "192 144 8 8"
  pace_click "$window" 300 155 "SOUND off" "184 152 8 8"
  pace_click "$window" 300 155 "SOUND on" "184 152 8 8"
  # START brings the board, which stands still once drawn; the top left holds the guess rows.
  pace_click "$window" 300 139 "START" "0 0 160 100"
  pace_wait_steady "$window" 10 || return 1
  # Pegs 1 to 4 of the palette bar, centred at picture column 174 + 17 (c - 1), row 28: each
  # pick of the code draws a cover in the code's slots (y 127), each pick of the guess the
  # peg in row 1's slots (y 19).
  local cover_x=(193 219 245 273) guess_x=(22 48 74 102)
  for colour in 1 2 3 4; do
    pace_click "$window" $((351 + 34 * (colour - 1))) 29 "code peg $colour" "${cover_x[$((colour - 1))]} 127 11 12"
  done
  for colour in 1 2 3 4; do
    pace_click "$window" $((351 + 34 * (colour - 1))) 29 "guess peg $colour" "${guess_x[$((colour - 1))]} 19 12 13"
  done
}

# Waits up to SECONDS for "You win(Enter)" in full green on the bottom line (picture rows 192
# to 199), as it stands once the score has been spoken and the covers opened.
pace_won() {
  local window="$1" seconds="$2" green
  for _ in $(seq 1 $((seconds * 4))); do
    pace_capture "$window" won
    green="$("$pace_magick" "xwd:$pace_dir/won.xwd" -crop 960x29+0+691 +repage -fill black +opaque 'rgb(0,255,0)' \
      -fill white -opaque 'rgb(0,255,0)' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)"
    rm -f "$pace_dir/won.xwd"
    [ "${green:-0}" -gt 100 ] && return 0
    sleep 0.25
  done
  return 1
}
