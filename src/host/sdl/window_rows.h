#pragma once
// Sends rows of the window's surface, drawn since the last time, to the screen. On the
// desktop SDL sends the rectangles; in a browser SDL would copy the whole canvas for each of
// them, so only the rows drawn are put on the page's canvas, straight from the surface.
#include <SDL.h>

#include <span>

namespace hexavarion {

void UpdateWindowRows(SDL_Window* window, std::span<const SDL_Rect> rects);

}  // namespace hexavarion
