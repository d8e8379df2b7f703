#pragma once
// The game's way to the mouse: the gateway to the driver and its six wrappers.
// Coordinates are the driver's units: x 0..639 across the screen, y the pixel row.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// Builds the 57 bytes of MouseThunk from its table of hexadecimal texts; once, at start-up.
void BuildMouseThunk(Program& p);
// Interrupt 33h with the four registers in and out.
void MouseDriver(Program& p, int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
// -1 when a driver and mouse are present, 0 when not. Hides the pointer.
int16_t MouseInit(Program& p);
void MouseShow(Program& p);
void MouseHide(Program& p);
// left/right -1 while held, else 0; x, y the pointer.
void MouseStatus(Program& p, int16_t& left, int16_t& right, int16_t& x, int16_t& y);
void MousePut(Program& p, int16_t x, int16_t y);
// Confines the pointer: x from x1 to x2, y from y1 to y2.
void MouseRange(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace hexavarion
