#pragma once
// Sends rows of the window's surface, drawn since the last time, to the screen. On the
// desktop SDL sends the rectangles; in a browser SDL would copy the whole canvas for each of
// them, so only the rows drawn are put on the page's canvas, straight from the surface.
#include <SDL.h>

#include <cstdint>
#include <span>

namespace hexavarion {

void UpdateWindowRows(SDL_Window* window, std::span<const SDL_Rect> rects);

// Writes `height` rows of `width` ARGB8888 pixels (packed, one row after another) into a
// window surface of fewer than 32 bits a pixel, at `destination`. On the desktop SDL
// converts; a page's canvas surface always has 32 bits, and this is its plain fallback, which
// spares the module SDL's converters.
void ConvertRowsInto(SDL_Surface& surface, const uint32_t* argb, int width, int height, uint8_t* destination);

}  // namespace hexavarion
