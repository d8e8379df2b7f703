#pragma once
// How the real host waits while the program is ahead of real time: until an event comes or
// the time is up. On the desktop the thread sleeps in SDL's own wait; in a browser the page
// gets its turn (drawing, sound, input) for that long, or until the user does something.
// This is the one place the browser version hands control back to the page.
#include <SDL.h>

#include <chrono>

namespace hexavarion {

// Waits at most `timeout` for an event; true with it in `event` when one came.
bool WaitForEvent(SDL_Event& event, std::chrono::milliseconds timeout);

}  // namespace hexavarion
