// The browser: the page's audio context (SDL's) is suspended, and resumed by the next sound.
// The click that started the program allowed it to run, so it may resume at any time; the
// samples wait in the host's queue meanwhile, as they do while a desktop device opens.
#include <emscripten.h>

#include "host/sdl/audio_rest.h"

namespace {

// clang-format off
// Suspending and resuming take a while; what is wanted last is done once the one under way
// has finished (a resume asked for while a suspend is still going would otherwise be lost).
EM_JS(void, SetAudioContextResting, (int rest), {
  const context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!context) return;
  context.hexavarionRest = rest !== 0;
  const settle = () => {
    if (context.hexavarionChanging) return;
    let change = null;
    if (context.hexavarionRest && context.state === 'running') change = context.suspend();
    if (!context.hexavarionRest && context.state === 'suspended') change = context.resume();
    if (!change) return;
    context.hexavarionChanging = true;
    const done = () => { context.hexavarionChanging = false; settle(); };
    change.then(done, done);
  };
  settle();
});
// clang-format on

}  // namespace

namespace hexavarion {

void RestAudioOutput(bool rest) { SetAudioContextResting(rest ? 1 : 0); }

}  // namespace hexavarion
