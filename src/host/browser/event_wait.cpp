// The browser's wait. The program never returns to the page (it polls without pause, as the
// game did), so it is built with Asyncify: here its stack is put aside and the page runs for
// the time asked, drawing what was presented, feeding the audio context and taking input.
// A movement, a press, a touch or a key ends the wait early, once the page's own handlers
// (SDL's) have queued the event, so input is handed to the program as it comes.
//
// SDL's own wait would sleep in steps of a millisecond here, giving the page hundreds of
// turns a second while the program waits for the user.
//
// A canvas loses its picture whenever its width or height is set, even to the size it has
// (Emscripten sets both at every resize event, and a browser may send one at an unchanged
// size: Firefox does, leaving full screen), and when the browser drops its pixels (a 2D
// context lost and restored). SDL hears of none of that when the size stays, so the program
// would draw again only the rows that change next. The wait notes each such clear and hands
// the program a window exposure for it, after which the host draws the whole picture again.
#include <emscripten.h>

#include "host/sdl/event_wait.h"

namespace {

// clang-format off
EM_ASYNC_JS(void, YieldToPage, (int timeout_ms), {
  await new Promise((resolve) => {
    const kinds = ['mousemove', 'mousedown', 'mouseup', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
                   'keydown', 'keyup', 'keypress', 'resize', 'wheel', 'hexavarion-canvas-cleared'];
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

// Whether the canvas lost its picture since the last look; the first look starts the watch.
EM_JS(int, TakeCanvasCleared, (), {
  const canvas = Module['canvas'];
  if (!canvas.hexavarionClears) {
    canvas.hexavarionClears = { cleared: false };
    const clear = () => {
      canvas.hexavarionClears.cleared = true;
      window.dispatchEvent(new Event('hexavarion-canvas-cleared'));
    };
    for (const name of ['width', 'height']) {
      const property = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, name);
      Object.defineProperty(canvas, name, {
        configurable: true,
        enumerable: true,
        get() { return property.get.call(this); },
        set(value) {
          property.set.call(this, value);
          clear();
        },
      });
    }
    canvas.addEventListener('contextrestored', clear);
    return 0;
  }
  const cleared = canvas.hexavarionClears.cleared;
  canvas.hexavarionClears.cleared = false;
  return cleared ? 1 : 0;
});
// clang-format on

// An exposure of the program's window, queued when the canvas lost its picture.
bool TellOfClearedCanvas() {
  if (!TakeCanvasCleared()) return false;
  // The page has one window, the canvas's.
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = window ? SDL_GetWindowID(window) : 0;
  exposed.window.timestamp = SDL_GetTicks();
  return SDL_PushEvent(&exposed) == 1;
}

}  // namespace

namespace hexavarion {

bool WaitForEvent(SDL_Event& event, std::chrono::milliseconds timeout) {
  TellOfClearedCanvas();
  if (SDL_PollEvent(&event)) return true;
  YieldToPage(static_cast<int>(timeout.count()));
  TellOfClearedCanvas();
  return SDL_PollEvent(&event) != 0;
}

}  // namespace hexavarion
