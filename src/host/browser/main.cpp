// The browser version's program: the page starts it at the player's first click (so the
// audio context may start with it). Its story is the desktop's, told by the same steps
// (host/session/session.h) without the kept settings and the recordings: the options, the
// window, the run of the game; then its last words, handed to the page as well.
#include <emscripten.h>

#include <chrono>

#include "host/game/hosted_game.h"
#include "host/session/final_words.h"
#include "host/session/session.h"

namespace {

// The page shows the end: the exit status and the text the program left on the text screen.
// clang-format off
EM_JS(void, TellPageTheEnd, (int status, const char* output), {
  if (Module['onGameEnd']) Module['onGameEnd'](status, UTF8ToString(output));
});
// Whether the page was started by a tap (a finger, where the game's arrow is not drawn until a
// mouse moves).
EM_JS(int, StartedByTouch, (), {
  return Module['startedByTouch'] ? 1 : 0;
});
// clang-format on

// The host while the program runs, for the benchmark's look at the sound path below.
const hexavarion::SdlHost* running_host = nullptr;

}  // namespace

// For the benchmark (benchmarks/web): how many sounds have reached the audio queue, and when
// the first samples of the latest were queued, in milliseconds on the page's own clock
// (performance.now(), which the toolchain's steady clock reads).
extern "C" EMSCRIPTEN_KEEPALIVE int hexavarion_sounds_queued() {
  return running_host ? static_cast<int>(running_host->Audio().transfers_heard) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double hexavarion_latest_sound_queued_ms() {
  if (!running_host) return 0;
  const auto queued = running_host->Audio().last_transfer_queued_at.time_since_epoch();
  return std::chrono::duration<double, std::milli>(queued).count();
}

int main(int argc, char** argv) {
  using namespace hexavarion;
  // The page keeps the settings (in its local storage: the colour marks) and hands them over
  // as the command line; full screen and the size are the page's own. A page has no process
  // environment, so the machine's DOS environment is its own, its card's BLASTER included.
  const Ending end = TellSession(Arguments(argc, argv), [](Session& session) {
    const std::unique_ptr<SdlHost> host = OpenGameHost(session);
    running_host = host.get();
    // The tap that started the game reached the page, not the game: a finger plays from the
    // start, and no arrow stands in the middle of the title menu until a mouse moves.
    if (StartedByTouch()) host->Video().ShowPointer(false);
    // The data files are packed with the page and unpacked into /data before the start.
    session.Run(*host, {"/data"}, RunGame);
    running_host = nullptr;
  });
  SayFinalWords(end.output, end.errors);
  TellPageTheEnd(end.status, (end.output + end.errors).c_str());
  return end.status;
}
