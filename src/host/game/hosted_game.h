#pragma once
// The game on a real host: what the host must know of it (where it draws its pins, for the
// colour marks; where its palette bar's pegs take a tap, for a finger), the host step of the
// program's story (session.h) that opens the window with them, and the run of the game as a
// session takes it. One list and one set of steps for the desktop's main, the browser's and
// the tests.
#include <memory>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/session/colour_marks.h"
#include "host/session/session.h"
#include "host/session/touch_targets.h"
#include "machine/machine.h"
#include "match/board_geometry.h"
#include "shell/startup.h"

namespace hexavarion {

// The game's pin boxes, four a turn, and the palette entries of their two kinds.
inline PinMarks GamePins() {
  PinMarks pins{.boxes = {},
                .right_place = static_cast<uint8_t>(board::kRightPlacePin),
                .wrong_place = static_cast<uint8_t>(board::kWrongPlacePin),
                .hole = 0};
  for (int turn = 1; turn <= board::kTurns; ++turn) {
    for (int pin = 1; pin <= 4; ++pin) pins.boxes.push_back({board::Pin(turn, pin).x, board::Pin(turn, pin).y});
  }
  return pins;
}

// The palette bar's eight pegs, for taps: the colour picker takes a peg's click only inside
// its rectangle's border, with more dead pixels between the pegs than a peg is wide at a
// fingertip's scale. The band reaches as far beyond the bar as one peg stands from the next.
// The bar is on the screen from the board's preparation on, which gives the recoloured entry
// the board's own colour (no other screen does: the title's and the credits' lines in that
// entry are never that colour).
inline TouchTargets GamePegs() {
  TouchTargets pegs{.boxes = {},
                    .reach = board::BarPeg(2).x - board::BarPegBox(1).x2 - 1,
                    .shown_entry = static_cast<uint8_t>(board::kRecolouredTo),
                    .shown_colour = {2, 0, 20}};
  for (int colour = 1; colour <= board::kColours; ++colour) {
    const board::Box peg = board::BarPegBox(colour);
    pegs.boxes.push_back({peg.x1, peg.y1, peg.x2, peg.y2});
  }
  return pegs;
}

// The host: the window as the session says (its pins shaped when the colour marks are on,
// the palette bar's pegs found by a finger), the audio device unless --no-audio; no display
// ends the session.
inline std::unique_ptr<SdlHost> OpenGameHost(const Session& session) {
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(session.options(), session.Window(), error);
  if (!host) throw SessionEnded(Ending{Session::kSessionStatus, {}, "hexavarion: " + error + "\n"});
  if (session.ColourMarks()) host->ShapePinsOf(GamePins());
  host->GuideTapsTo(GamePegs());
  return host;
}

// The host's end: the window goes at once, the sound after it, before the text screen's last
// words appear in the terminal; the window as it was left, and the signal that ended it.
inline HostEnd CloseGameHost(SdlHost& host) {
  const int signal = host.EndingSignal();
  host.Shutdown();
  return {host.WindowAsLeft(), signal};
}

// The run of the game, from start-up to its end.
inline Ending RunGame(Machine& machine) {
  ProgramResult result = RunHexavarion(machine);
  return {result.status, std::move(result.output), std::move(result.errors)};
}

}  // namespace hexavarion
