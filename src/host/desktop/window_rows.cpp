// The desktop: SDL sends the rectangles to the display.
#include "host/sdl/window_rows.h"

namespace hexavarion {

void UpdateWindowRows(SDL_Window* window, std::span<const SDL_Rect> rects) {
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace hexavarion
