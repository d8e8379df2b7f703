// The desktop's wait: SDL's own, which sleeps until the event or the time is up.
#include "host/sdl/event_wait.h"

namespace hexavarion {

bool WaitForEvent(SDL_Event& event, std::chrono::milliseconds timeout) {
  return SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) != 0;
}

}  // namespace hexavarion
