// Where the pointer is, as the X server has it at this moment, in the window's coordinates:
// after a warp, after the window moved under the pointer at rest, after another client moved
// the pointer, each with no event read (SDL's own idea of the pointer stays where it last
// heard of it in all three).
//
// Run on an X server of its own with no window manager (ctest: smoke.real_pointer); status 0
// and a line a check.
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "host/sdl/window_system.h"

namespace {

int failures = 0;

void Check(const char* what, std::optional<std::pair<int, int>> got, std::pair<int, int> expected) {
  if (got == expected) {
    std::printf("ok   %s: window %d,%d\n", what, expected.first, expected.second);
    return;
  }
  ++failures;
  if (got) {
    std::printf("FAIL %s: window %d,%d, not %d,%d\n", what, got->first, got->second, expected.first, expected.second);
  } else {
    std::printf("FAIL %s: not told, not %d,%d\n", what, expected.first, expected.second);
  }
}

}  // namespace

int main() {
  using namespace hexavarion;
  WatchWindowSystem();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "real_pointer: no display: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("Hexavarion", 100, 100, 320, 240, 0);
  Display* other = XOpenDisplay(nullptr);
  if (!window || !other) {
    std::fprintf(stderr, "real_pointer: no window or no second connection: %s\n", SDL_GetError());
    return 2;
  }
  WatchWindow(window);

  SDL_WarpMouseInWindow(window, 150, 90);
  Check("after a warp", RealPointerPosition(window), {150, 90});

  // With no window manager the X server moves the window at once.
  SDL_SetWindowPosition(window, 140, 130);
  SettleWindowSystem();
  Check("after the window moved 40, 30 under the pointer", RealPointerPosition(window), {110, 60});

  // Another client's move: a grab's, or the user's while the pointer was grabbed elsewhere.
  XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 200, 150);
  XSync(other, False);
  Check("after another client moved the pointer", RealPointerPosition(window), {60, 20});

  XCloseDisplay(other);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}
