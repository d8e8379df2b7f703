#include "host/sdl/window_icon.h"

#include <cstdint>

namespace hexavarion {

// Drawn at build time by tools/make_icons.
extern const int kWindowIconSize;
extern const uint8_t kWindowIconRgba[];

void SetWindowIcon(SDL_Window* window) {
  // Bytes R, G, B, A in that order whatever the machine's byte order.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(kWindowIconRgba), kWindowIconSize,
                                                         kWindowIconSize, 32, kWindowIconSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window keeps the desktop's default
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace hexavarion
