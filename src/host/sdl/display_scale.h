#pragma once
// The scale the desktop's user set for a display (1 at 100 %, 1.5 at 150 %), by which the
// window's default size grows so that the picture looks as large as on an unscaled display.
// On Windows it is the display's DPI over 96 (the program declares itself per-monitor DPI
// aware, so Windows leaves the scaling to it and draws nothing blurred); elsewhere 1: X11
// gives no scale a program could read for one display, and a browser's page sizes the canvas.

namespace hexavarion {

// The scale of display `display_index` (SDL's numbering); 1 when it cannot be told.
double DisplayScale(int display_index);

}  // namespace hexavarion
