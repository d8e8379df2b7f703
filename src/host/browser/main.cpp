// The browser version's program: the page starts it at the player's first click (so the
// audio context may start with it), it runs the game on the real host as the desktop one
// does, and hands the game's last words to the page when it ends.
#include <emscripten.h>

#include <chrono>
#include <iostream>

#include "host/session/colour_marks.h"
#include "host/session/data_folders.h"
#include "host/session/options.h"
#include "host/session/settings.h"
#include "host/sdl/sdl_host.h"
#include "match/board_geometry.h"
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

int main(int argc, char** argv) {
  using namespace hexavarion;
  // The page keeps the settings (in its local storage: the colour marks) and hands them over
  // as the command line; full screen and the size are the page's own. A page has no process
  // environment, so the machine's DOS environment is its own, its card's BLASTER included.
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "hexavarion: " << parsed.error << '\n';
    TellPageTheEnd(2, parsed.error.c_str());
    return 2;
  }
  const Options& options = parsed.options;
  const StartingSettings start = Merge(options, Settings{});
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(options, start.window, error);
  if (!host) {
    std::cerr << "hexavarion: " << error << '\n';
    TellPageTheEnd(1, error.c_str());
    return 1;
  }
  if (start.colour_marks) {
    PinMarks pins{.boxes = {},
                  .right_place = static_cast<uint8_t>(board::kRightPlacePin),
                  .wrong_place = static_cast<uint8_t>(board::kWrongPlacePin),
                  .hole = 0};
    for (int turn = 1; turn <= board::kTurns; ++turn) {
      for (int pin = 1; pin <= 4; ++pin) pins.boxes.push_back({board::Pin(turn, pin).x, board::Pin(turn, pin).y});
    }
    host->ShapePinsOf(std::move(pins));
  }
  ProgramResult result;
  running_host = host.get();
  {
    // The data files are packed with the page and unpacked into /data before the start.
    const std::vector<std::filesystem::path> data{"/data"};
    Machine machine(*host, MachineOptions{.mouse_installed = true,
                                          .file_folders = start.colour_marks ? WithColourMarks(data) : data});
    result = RunHexavarion(machine);
  }
  running_host = nullptr;
  host.reset();
  std::cout << result.output << std::flush;
  if (!result.errors.empty()) std::cerr << result.errors << '\n';
  TellPageTheEnd(result.status, (result.output + result.errors).c_str());
  return result.status;
}
