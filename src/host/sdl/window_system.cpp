#include "host/sdl/window_system.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(HEXAVARION_HAVE_X11)
#include <X11/Xlib.h>
#define HEXAVARION_X11 1
#endif

namespace hexavarion {

namespace {

std::atomic<bool> window_lost{false};

#ifdef HEXAVARION_X11
Display* watched_display = nullptr;
::Window watched_window = 0;
XErrorHandler previous_error_handler = nullptr;

bool X11Window(SDL_Window* window, Display*& display, ::Window& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return display != nullptr && id != 0;
}

// An error about our window, once it is gone, is the news that it is gone; every other
// error goes where it went before.
int OnXError(Display* display, XErrorEvent* error) {
  const bool about_window = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (about_window && (error->resourceid == watched_window || window_lost.load())) {
    window_lost = true;
    return 0;
  }
  return previous_error_handler ? previous_error_handler(display, error) : 0;
}

[[noreturn]] int OnXConnectionLost(Display*) {
  constexpr const char kLine[] = "hexavarion: the connection to the display was lost\n";
  const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)written;
  // Xlib would end the process with status 1; the window is gone as by its close button.
  _exit(0);
}
#endif

}  // namespace

void WatchWindowSystem() {
#ifdef HEXAVARION_X11
  // Once only: SDL's handler, put on top of this one, hands on to it what it does not take.
  if (!previous_error_handler) previous_error_handler = XSetErrorHandler(&OnXError);
#endif
}

std::optional<std::pair<int, int>> RealDrawableSize(SDL_Window* window) {
#ifdef HEXAVARION_X11
  Display* display = nullptr;
  ::Window id = 0;
  if (window_lost || !X11Window(window, display, id)) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, id, &attributes) || window_lost) return std::nullopt;
  return std::pair{attributes.width, attributes.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

std::optional<std::pair<int, int>> RealPointerPosition(SDL_Window* window) {
#ifdef HEXAVARION_X11
  Display* display = nullptr;
  ::Window id = 0;
  if (X11Window(window, display, id)) {
    ::Window root = 0;
    ::Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    // False where the pointer is on another screen of the display, which has no place in the
    // window's coordinates.
    if (window_lost || !XQueryPointer(display, id, &root, &child, &root_x, &root_y, &x, &y, &buttons) || window_lost) {
      return std::nullopt;
    }
    return std::pair{x, y};
  }
#endif
  // On Windows SDL asks the system for the pointer on the desktop (GetCursorPos) at this
  // moment; the window's place is the one Windows last told SDL of, which a move tells before
  // any click made after it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "windows") != 0) return std::nullopt;
  int pointer_x = 0;
  int pointer_y = 0;
  int window_x = 0;
  int window_y = 0;
  SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
  SDL_GetWindowPosition(window, &window_x, &window_y);
  return std::pair{pointer_x - window_x, pointer_y - window_y};
}

void WatchWindow(SDL_Window* window) {
#ifdef HEXAVARION_X11
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Window(window, display, id)) return;
  watched_display = display;
  watched_window = id;
  XSetIOErrorHandler(&OnXConnectionLost);
  // The window's destruction arrives as an X event SDL passes on only when asked.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

bool WindowLost() { return window_lost; }

void SettleWindowSystem() {
#ifdef HEXAVARION_X11
  if (watched_display) XSync(watched_display, False);
#endif
}

void NoteWindowSystemEvent(const SDL_Event& event) {
#ifdef HEXAVARION_X11
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watched_window) window_lost = true;
#else
  (void)event;
#endif
}

}  // namespace hexavarion
