// The browser version's program: the page starts it at the player's first click (so the
// audio context may start with it), it runs the game on the real host as the desktop one
// does, and hands the game's last words to the page when it ends.
#include <emscripten.h>

#include <chrono>
#include <iostream>

#include "host/session/options.h"
#include "host/sdl/sdl_host.h"
#include "shell/startup.h"

namespace {

// The page shows the end: the exit status and the text the program left on the text screen.
// clang-format off
EM_JS(void, TellPageTheEnd, (int status, const char* output), {
  if (Module['onGameEnd']) Module['onGameEnd'](status, UTF8ToString(output));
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

int main() {
  using namespace hexavarion;
  // A page has no command line: the desktop's defaults (a page has no process environment
  // either, so the machine's DOS environment is its own, its card's BLASTER included).
  const Options options;
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(options, error);
  if (!host) {
    std::cerr << "hexavarion: " << error << '\n';
    TellPageTheEnd(1, error.c_str());
    return 1;
  }
  ProgramResult result;
  running_host = host.get();
  {
    // The data files are packed with the page and unpacked into /data before the start.
    Machine machine(*host, MachineOptions{.mouse_installed = true, .file_folders = {"/data"}});
    result = RunHexavarion(machine);
  }
  running_host = nullptr;
  host.reset();
  std::cout << result.output << std::flush;
  if (!result.errors.empty()) std::cerr << result.errors << '\n';
  TellPageTheEnd(result.status, (result.output + result.errors).c_str());
  return result.status;
}
