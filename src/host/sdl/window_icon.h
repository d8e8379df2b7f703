#pragma once
// The window's icon, the same pegs as the desktop's icons. A page has none: the browser's tab
// shows the page's own icon, and the module is spared the pixels and SDL's conversions.
#include <SDL.h>

namespace hexavarion {

void SetWindowIcon(SDL_Window* window);

}  // namespace hexavarion
