#pragma once
// The window's icon, the same pegs as the desktop's icons.
#include <SDL.h>

namespace hexavarion {

void SetWindowIcon(SDL_Window* window);

}  // namespace hexavarion
