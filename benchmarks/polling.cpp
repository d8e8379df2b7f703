// The title menu's and the colour picker's way of waiting: ReadKey in a loop without pause.
// Measures the CPU that costs in a real window while nothing changes on the screen, and while
// the palette changes every 50 polls, so that every retrace presents a new frame.
//   bench_polling [seconds per phase, default 10]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/sdl/sdl_host.h"
#include "process_usage.h"
#include "program/program.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

namespace {

using namespace hexavarion;

// Polls ReadKey for `seconds` of real time; with `palette_every` > 0 entry 1 steps through
// the greys every that many polls.
void Poll(Program& p, double seconds, int palette_every) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int16_t shade = 0;
  for (uint64_t polls = 1;; ++polls) {
    ReadKey(p.machine);
    if (palette_every > 0 && polls % palette_every == 0) {
      shade = static_cast<int16_t>((shade + 1) % 64);
      SetPal(p, 1, shade, shade, shade);
    }
    // The clock is read every thousand polls so the loop measures the host, not itself.
    if (polls % 1000 == 0 && std::chrono::steady_clock::now() >= until) return;
  }
}

void Report(const char* phase, const bench::CpuMeter& meter, uint64_t frames, double seconds) {
  std::printf("%-28s CPU %5.2f %% of one core, %6.1f frames/s, peak resident %.1f MB\n", phase,
              meter.PercentOfOneCore(), static_cast<double>(frames) / seconds,
              static_cast<double>(bench::PeakResidentKib()) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(Options{}, WindowSettings{}, error);
  if (!host) {
    std::fprintf(stderr, "bench_polling: %s\n", error.c_str());
    return 1;
  }
  Machine machine(*host, MachineOptions{});
  Program p(machine);
  SetScreenMode(p, 13);
  // A screen of entry 1 with a few boxes of the default colours, so a palette step shows.
  FillBox(p, 0, 0, 319, 199, 1);
  for (int16_t i = 0; i < 8; ++i) FillBox(p, static_cast<int16_t>(20 + 36 * i), 80, static_cast<int16_t>(44 + 36 * i), 120, static_cast<int16_t>(8 + i));
  Poll(p, 1.0, 0);  // the window settles

  {
    const bench::CpuMeter meter;
    const uint64_t frames_before = host->FramesPresented();
    Poll(p, seconds, 0);
    Report("polling, screen unchanged:", meter, host->FramesPresented() - frames_before, seconds);
  }
  {
    const bench::CpuMeter meter;
    const uint64_t frames_before = host->FramesPresented();
    Poll(p, seconds, 50);
    Report("polling, palette changing:", meter, host->FramesPresented() - frames_before, seconds);
  }
  return 0;
}
