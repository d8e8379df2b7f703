// Windows: the display's scale is its DPI over the 96 of 100 %. SDL asks the monitor for its
// own (GetDpiForMonitor, Windows 8.1 and later), else the system's (LOGPIXELSX).
#include "host/sdl/display_scale.h"

#include <SDL.h>

namespace hexavarion {

double DisplayScale(int display_index) {
  constexpr double kUnscaledDpi = 96.0;
  float horizontal_dpi = 0;
  if (SDL_GetDisplayDPI(display_index, nullptr, &horizontal_dpi, nullptr) != 0 || horizontal_dpi <= 0) return 1.0;
  return horizontal_dpi / kUnscaledDpi;
}

}  // namespace hexavarion
