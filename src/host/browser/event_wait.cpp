// The browser's wait. The program never returns to the page (it polls without pause, as the
// game did), so it is built with Asyncify: here its stack is put aside and the page runs for
// the time asked, drawing what was presented, feeding the audio context and taking input.
// A movement, a press, a touch or a key ends the wait early, once the page's own handlers
// (SDL's) have queued the event, so input is handed to the program as it comes.
//
// SDL's own wait would sleep in steps of a millisecond here, giving the page hundreds of
// turns a second while the program waits for the user.
#include <emscripten.h>

#include "host/sdl/event_wait.h"

namespace {

// clang-format off
EM_ASYNC_JS(void, YieldToPage, (int timeout_ms), {
  await new Promise((resolve) => {
    const kinds = ['mousemove', 'mousedown', 'mouseup', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
                   'keydown', 'keyup', 'keypress', 'resize', 'wheel'];
    let done = false;
    let timer = 0;
    const wake = () => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      for (const kind of kinds) window.removeEventListener(kind, onInput, true);
      resolve();
    };
    // Heard before SDL's handlers: the program resumes in a task of its own, after them.
    const onInput = () => { setTimeout(wake, 0); };
    timer = setTimeout(wake, timeout_ms);
    for (const kind of kinds) window.addEventListener(kind, onInput, { capture: true, passive: true });
  });
});
// clang-format on

}  // namespace

namespace hexavarion {

bool WaitForEvent(SDL_Event& event, std::chrono::milliseconds timeout) {
  if (SDL_PollEvent(&event)) return true;
  YieldToPage(static_cast<int>(timeout.count()));
  return SDL_PollEvent(&event) != 0;
}

}  // namespace hexavarion
