// The browser: the page's audio context (SDL's) is suspended, and resumed by the next sound.
// The click that started the program allowed it to run, so it may resume at any time; the
// samples wait in the host's queue meanwhile, as they do while a desktop device opens.
#include <emscripten.h>

#include "host/audio_rest.h"

namespace {

// clang-format off
EM_JS(void, SetAudioContextResting, (int rest), {
  const context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!context) return;
  if (rest && context.state === 'running') context.suspend();
  if (!rest && context.state === 'suspended') context.resume();
});
// clang-format on

}  // namespace

namespace hexavarion {

void RestAudioOutput(bool rest) { SetAudioContextResting(rest ? 1 : 0); }

}  // namespace hexavarion
