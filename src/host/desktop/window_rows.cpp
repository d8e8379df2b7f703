// The desktop: SDL sends the rectangles to the display.
#include "host/sdl/window_rows.h"

namespace hexavarion {

void UpdateWindowRows(SDL_Window* window, std::span<const SDL_Rect> rects) {
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

void ConvertRowsInto(SDL_Surface& surface, const uint32_t* argb, int width, int height, uint8_t* destination) {
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, argb, width * 4, surface.format->format, destination,
                    surface.pitch);
}

}  // namespace hexavarion
