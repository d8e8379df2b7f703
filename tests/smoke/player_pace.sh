# Clicks made at a player's pace, each once, and the check that the game took every one.
# Sourced by the native match in a window (player_match.sh) and the Wine check.
#
# A player's pace: the pointer moved, 80 ms, the button held 120 ms, at least 250 ms to the
# next move. After each release the window is looked at until the click shows where it must
# (a digit of the menu, a slot of the board, away from the pointer), 10 s at most, as a player
# waits to see a click taken before the next; once the match is over, pace_lost compares each
# last look with the one before the click: a click that changed nothing there was lost.
# Nothing is clicked twice.
#
#   pace_start DIR              captures go to DIR
#   pace_click WINDOW X Y WHAT REGION
#                               clicks at driver position X,Y (x 0..639, y 0..199) of a
#                               960 x 720 window; WHAT names the click, REGION ("X Y W H", in
#                               the 320 x 200 picture's pixels) is where it must show
#   pace_wait_steady WINDOW SECONDS [X Y]
#                               waits, as a player does, until the picture stands still
#                               (the title, the board after START) and, with X Y, shows the
#                               game's arrow with its tip at picture pixel X,Y: the pointer
#                               is the last thing the game draws before it reads the mouse;
#                               the last click and the next one are compared with that picture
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
  local window="$1" what="$4" region="$5" released before
  [ -f "$pace_dir/$pace_count.xwd" ] || pace_capture "$window" "$pace_count"
  before="$pace_count"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(pace_point "$2" "$3") sleep 0.08 mousedown 1 sleep 0.12 mouseup 1
  released="$(date +%s.%N)"
  pace_count=$((pace_count + 1))
  pace_clicks+=("$what|$region")
  for _ in $(seq 1 100); do
    pace_capture "$window" "$pace_count"
    pace_shows "$before" "$pace_count" "$region" && break
    sleep 0.1
  done
  sleep "$(awk -v t="$released" -v now="$(date +%s.%N)" 'BEGIN { r = t + 0.25 - now; printf "%.3f", (r > 0 ? r : 0) }')"
}

# pace_shows BEFORE AFTER REGION: true when the captures BEFORE and AFTER differ in REGION.
pace_shows() {
  pace_crop "$pace_dir/$1.xwd" "$3" "$pace_dir/before.png"
  pace_crop "$pace_dir/$2.xwd" "$3" "$pace_dir/after.png"
  [ "$("$pace_compare" -metric AE "$pace_dir/before.png" "$pace_dir/after.png" null: 2>&1)" != 0 ]
}

pace_wait_steady() {
  local window="$1" seconds="$2"
  [ -f "$pace_dir/$pace_count.xwd" ] || pace_capture "$window" "$pace_count"
  for _ in $(seq 1 $((seconds * 4))); do
    sleep 0.25
    pace_capture "$window" steady
    if cmp -s "$pace_dir/steady.xwd" "$pace_dir/$pace_count.xwd" &&
       { [ $# -lt 4 ] || pace_arrow_at "$pace_dir/steady.xwd" "$3" "$4"; }; then
      return 0
    fi
    mv "$pace_dir/steady.xwd" "$pace_dir/$pace_count.xwd"
  done
  return 1
}

# pace_arrow_at XWD X Y: the game's arrow drawn with its tip at picture pixel X,Y: its outline
# black at X,Y+3 and its body white at X+1,Y+3.
pace_arrow_at() {
  local row
  row="$(pace_window_y "$(($3 + 3))")"
  [ "$(pace_rgb "$1" "$(pace_window_x "$2")" "$row") $(pace_rgb "$1" "$(pace_window_x "$(($2 + 1))")" "$row")" = \
    "0,0,0 255,255,255" ]
}
# pace_rgb XWD X Y: the red, green and blue of a window pixel, 0 to 255 each.
pace_rgb() {
  "$pace_magick" "xwd:$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info: 2>/dev/null
}
# The middle of picture pixel X (or row Y) in the 960 x 720 window.
pace_window_x() { awk -v x="$1" 'BEGIN { printf "%d", (x + 0.5) * 3 }'; }
pace_window_y() { awk -v y="$1" 'BEGIN { printf "%d", (y + 0.5) * 3.6 }'; }

# Window pixels of a region of the picture.
pace_crop() {
  read -r x y w h <<<"$2"
  "$pace_magick" "xwd:$1" -crop "$(awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" \
    'BEGIN { printf "%dx%d+%d+%d", w * 3, h * 3.6, x * 3, y * 3.6 }')" +repage "$3"
}

pace_lost() {
  local i what region lost=0
  for i in $(seq 1 "$pace_count"); do
    what="${pace_clicks[$((i - 1))]%%|*}"
    region="${pace_clicks[$((i - 1))]#*|}"
    if ! pace_shows "$((i - 1))" "$i" "$region"; then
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
  # START brings the board, which stands still once drawn, the pointer shown where the click
  # parked it, right of the menu (driver 412, 140); the top left holds the guess rows.
  pace_click "$window" 300 139 "START" "0 0 160 100"
  pace_wait_steady "$window" 10 206 140 || return 1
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
