#pragma once
// The program-wide state: what the start-up sets and the title menu, the match, the sound
// and the mouse layers share for the whole run, and the machine they all run on.
#include <cstdint>
#include <string>

#include "machine/machine.h"
#include "program/board_state.h"
#include "program/mouse_state.h"
#include "program/random_state.h"
#include "program/screen_state.h"
#include "program/sound_state.h"

namespace hexavarion {

struct Program {
  explicit Program(Machine& m) : machine(m) {}

  Machine& machine;
  ScreenState screen;
  RandomState random;
  SoundState sound;
  MouseState mouse;
  BoardState board;

  int16_t Players = 0;          // 1 or 2
  std::string SoundFlag;        // "Y" or "N"
  int16_t TitleMusicFlag = 0;   // 1 when the title menu is to start its music
  int16_t MenuItem = 0;         // 0 none, 1 START, 2 PLAYERS, 3 SOUND, 4 CREDITS, 5 EXIT
  int16_t PulseCount = 0;       // polls of the title menu, paces the highlight's pulse
  int16_t ItemRowEnd = 0;       // first pixel row below the item the pointer last entered
};

}  // namespace hexavarion
