// An error about the window that reaches the program after SDL has shut down ends nothing.
// SDL wakes a wait by sending an event to the window on a second connection of its own, and
// closes that connection at its shutdown, after it has put back the error handler it found
// when it started; a wake-up sent just before the window was destroyed (the close button's
// own event wakes the wait) may reach the X server after the destruction, and its error
// then comes out of that last close. Here the same error is made on purpose: an event sent
// on a connection of this program's to the window already destroyed, read back when that
// connection closes after SDL's shutdown. Xlib's own handler would end the process with
// status 1 and a report on standard error.
//
// Run on an X server of its own (ctest: smoke.window_system_errors); status 0 and one line.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "host/sdl/window_system.h"

int main() {
  using namespace hexavarion;
  WatchWindowSystem();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_system_errors: no display: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("Hexavarion", 0, 0, 320, 240, 0);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    std::fprintf(stderr, "window_system_errors: no X11 window: %s\n", SDL_GetError());
    return 2;
  }
  WatchWindow(window);
  const ::Window id = info.info.x11.window;
  Display* other = XOpenDisplay(nullptr);
  if (!other) {
    std::fprintf(stderr, "window_system_errors: cannot open a second connection\n");
    return 2;
  }

  SDL_DestroyWindow(window);
  SettleWindowSystem();
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = id;
  wake.xclient.format = 8;
  XSendEvent(other, id, False, NoEventMask, &wake);
  XFlush(other);
  SDL_Quit();
  // Waits for the X server's answers: the error about the window comes here.
  XCloseDisplay(other);

  std::printf("ok   an error about the window after SDL's shutdown ended nothing\n");
  return 0;
}
