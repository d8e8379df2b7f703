#pragma once
// What SDL does not tell of the window system: the window's real size when SDL's idea of it
// is wrong (a fullscreen switch with no window manager to carry it out leaves the window as
// it was while SDL reports the display's size), and the window or the connection to the
// display lost from outside. On X11 this asks the X server; elsewhere SDL's own answers hold.
#include <SDL.h>

#include <optional>
#include <utility>

namespace hexavarion {

// The size of the window's drawable as the window system has it; nothing where SDL's own
// figures are the only ones.
std::optional<std::pair<int, int>> RealDrawableSize(SDL_Window* window);

// Where the pointer is at this moment, in the window's coordinates (outside it too), as the
// window system has it: what SDL last heard can be out of date (the window moved or resized
// under a pointer at rest, another client held the pointer meanwhile, a warp that did not
// land). Asked of the X server where there is one, and of Windows through SDL (the pointer on
// the desktop less the window's place); nothing where neither can tell.
std::optional<std::pair<int, int>> RealPointerPosition(SDL_Window* window);

// Takes the window system's errors about the window once it is gone, whenever they come.
// Call before SDL opens the display: SDL puts back the handler it found there when it shuts
// down, and closes its own second connection after that; a wake-up SDL sent on it to the
// window just before the window was destroyed then meets an error about the window, which
// Xlib's own handler would turn into status 1 and a report on standard error.
void WatchWindowSystem();
// Watches for the window destroyed from outside and the display's connection lost: the
// first sets WindowLost(), the second writes one line on standard error and ends the process
// at once with status 0 (nothing can be drawn or read any more). Call after the window is
// open; stays in place until the process ends.
void WatchWindow(SDL_Window* window);
// The window is gone (destroyed by another client): the program should end as by its close
// button.
bool WindowLost();
// Waits until the window system has answered every request made so far, so that the errors
// they caused (about a window gone from outside) meet the watch rather than whatever SDL puts
// in its place as it shuts down. Call after destroying the window, before SDL_Quit.
void SettleWindowSystem();
// An SDL_SYSWMEVENT seen by the host: notes the window's destruction.
void NoteWindowSystemEvent(const SDL_Event& event);

}  // namespace hexavarion
