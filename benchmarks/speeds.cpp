// The real-time speeds of the finished game in a real window: the whole game runs under the
// real host, driven by the benchmark itself, and each figure is timed at the frames as they
// reach the window.
//   bench_speeds
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>

#include "host/sdl/process_data_search.h"
#include "host/sdl/sdl_host.h"
#include "process_usage.h"
#include "shell/startup.h"
#include "speed_run.h"

namespace {

using namespace hexavarion;
using bench::Clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const char* Verdict(double value, double least, double most) {
  return value >= least && value <= most ? "within the goal" : "OUTSIDE the goal";
}

void ReportCycles(const char* what, const std::vector<Clock::duration>& cycles, double least, double most) {
  if (cycles.empty()) {
    std::printf("%-34s not measured\n", what);
    return;
  }
  const auto [shortest, longest] = std::minmax_element(cycles.begin(), cycles.end());
  const double mean = Seconds(std::accumulate(cycles.begin(), cycles.end(), Clock::duration{0})) /
                      static_cast<double>(cycles.size());
  std::printf("%-34s %.3f s mean of %zu (%.3f to %.3f), goal %.1f to %.1f s: %s\n", what, mean, cycles.size(),
              Seconds(*shortest), Seconds(*longest), least, most, Verdict(mean, least, most));
}

void ReportSpan(const char* what, const std::optional<Clock::duration>& span, const char* goal) {
  if (!span) {
    std::printf("%-34s not measured\n", what);
    return;
  }
  std::printf("%-34s %.1f ms%s\n", what, Seconds(*span) * 1000.0, goal);
}

// The machine's retrace period, 1/70 s.
constexpr Clock::duration kRetrace = std::chrono::microseconds(1'000'000 / Machine::kRetracesPerSecond);

}  // namespace

int main() {
  const Clock::time_point started = Clock::now();
  // The game refuses to start without a sound card's settings.
  setenv("BLASTER", "A220 I5 D1", 0);
  std::string error;
  std::unique_ptr<SdlHost> real = SdlHost::Open(Options{}, WindowSettings{}, error);
  if (!real) {
    std::fprintf(stderr, "bench_speeds: %s\n", error.c_str());
    return 1;
  }
  bench::SpeedRun run(started);
  run.WindowOpened(Clock::now());
  bench::WatchingHost host(*real, run);
  ProgramResult result;
  {
    // The data files lie in the build tree's root, one folder above the benchmarks.
    DataSearch search = ProcessDataSearch(std::nullopt);
    search.executable_folder = (search.executable_folder / "..").lexically_normal();
    Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = DataFolders(search)});
    result = RunHexavarion(machine);
  }
  const bench::SpeedFigures& figures = run.Figures();
  ReportSpan("start to window open:", figures.window_open, "");
  ReportSpan("start to first picture:", figures.first_picture, "");
  ReportSpan("start to first title frame:", figures.first_title, ", goal under 150 ms");
  if (figures.emulated_title) {
    std::printf("%-34s %.1f ms\n", "emulated time to the drawn menu:",
                std::chrono::duration<double, std::milli>(*figures.emulated_title).count());
  }
  ReportCycles("title highlight pulse, one cycle:", figures.pulse_cycles, 0.5, 1.5);
  ReportCycles("credits fade, one cycle:", figures.credits_cycles, 0.4, 1.2);
  ReportSpan("closing message fade in:", figures.closing_fade, "");
  if (!figures.animation_frame_gaps.empty()) {
    const std::vector<Clock::duration>& gaps = figures.animation_frame_gaps;
    const Clock::duration total = std::accumulate(gaps.begin(), gaps.end(), Clock::duration{0});
    // Two frames a retrace or two apart are the animation's own rhythm (a step may span two
    // retraces); more than two and a half is a frame the host let slip.
    const auto late = std::ranges::count_if(gaps, [](Clock::duration gap) { return gap > 5 * kRetrace / 2; });
    std::printf("%-34s mean %.1f ms, worst %.1f ms, %lld of %zu over 2.5 retraces (35.7 ms)\n",
                "frames while pulsing or fading:", Seconds(total) * 1000.0 / static_cast<double>(gaps.size()),
                Seconds(*std::ranges::max_element(gaps)) * 1000.0, static_cast<long long>(late), gaps.size());
  }
  std::printf("peak resident %.1f MB, exit status %d\n", static_cast<double>(bench::PeakResidentKib()) / 1024.0,
              result.status);
  if (!figures.stuck.empty()) {
    std::fprintf(stderr, "bench_speeds: the run did not get past %s\n", figures.stuck.c_str());
    return 1;
  }
  return result.status;
}
