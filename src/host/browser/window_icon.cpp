// The browser: the tab shows the page's icon (web/index.html.in), so the window has none.
#include "host/sdl/window_icon.h"

namespace hexavarion {

void SetWindowIcon(SDL_Window*) {}

}  // namespace hexavarion
