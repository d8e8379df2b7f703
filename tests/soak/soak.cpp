// The soak: a thousand scripted matches in one process, each a whole program run on a
// machine made for it and destroyed after it, so that a leak, a slowdown or a match that
// ends wrongly after hundreds of runs shows. Prints the time per match and the resident
// memory; exits with 1 when a match misbehaves or the memory keeps growing.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "program/program.h"
#include "replay.h"

namespace hexavarion::testing {
namespace {

constexpr int kMatches = 1000;
constexpr int kWarmUpMatches = 100;
// After the warm-up the resident memory may move by allocator noise, not by a run's worth.
constexpr double kAllowedGrowthMb = 4.0;
// One match in twenty has sound on: the waits for the spoken score are what costs most to
// emulate (the game polls DmaDone without pause for the four seconds of each score).
constexpr int kSoundEvery = 20;

enum class Kind { WonAtOnce, WonLate, Lost, AbandonedCode, AbandonedGuess, OnePlayerWon };
constexpr std::array kKinds = {Kind::WonAtOnce,     Kind::WonLate,        Kind::Lost,
                               Kind::AbandonedCode, Kind::AbandonedGuess, Kind::OnePlayerWon};
constexpr std::array<const char*, kKinds.size()> kKindNames = {
    "won on the first guess", "won on a later guess", "lost", "abandoned in the code",
    "abandoned in a guess", "one player, won"};

struct Plan {
  Kind kind = Kind::WonAtOnce;
  bool sound = false;
  int wrong_guesses = 0;  // before the right one, or before the abandon
  double seconds_since_midnight = 0;
};

Plan PlanFor(int match) {
  Plan plan;
  plan.kind = kKinds[static_cast<size_t>(match) % kKinds.size()];
  plan.sound = match % kSoundEvery == 0;
  plan.wrong_guesses = 1 + match % 7;
  plan.seconds_since_midnight = std::fmod(match * 8641.37, 86400.0);
  // With sound on, every guess is spoken for about four seconds of emulated time: those
  // matches stay short.
  if (plan.sound && plan.kind == Kind::Lost) plan.kind = Kind::WonAtOnce;
  if (plan.sound) plan.wrong_guesses = std::min(plan.wrong_guesses, 1);
  return plan;
}

bool ShowsWin(Machine& m) {
  return m.Video().Colours()[251] == Rgb6{0, 63, 0} && ReadText(m, 25, 24, 14) == "You win(Enter)";
}
bool ShowsLoss(Machine& m) {
  return m.Video().Colours()[251] == Rgb6{63, 0, 0} && ReadText(m, 25, 22, 15) == "You Lose(Enter)";
}


// A guess that matches none of the code's colours.
std::array<int, 4> MissFor(const std::array<int, 4>& code) {
  std::array<int, 4> miss{};
  size_t n = 0;
  for (int colour = 1; colour <= 8 && n < miss.size(); ++colour) {
    if (std::ranges::find(code, colour) == code.end()) miss[n++] = colour;
  }
  return miss;
}

void PickAll(Replay& replay, const std::array<int, 4>& colours) {
  replay.Pegs({colours[0], colours[1], colours[2], colours[3]});
}

// Scripts the match and gives the number of sounds it plays with sound on.
size_t Script(Replay& replay, const Plan& plan) {
  const bool two_players = plan.kind != Kind::OnePlayerWon;
  const std::array<int, 4> code = two_players ? std::array{1, 2, 3, 4} : CodeForSeed(plan.seconds_since_midnight);
  const std::array<int, 4> miss = MissFor(code);
  replay.WaitForMenu();
  if (two_players) replay.ClickMenu(2).WaitForMenu();
  if (!plan.sound) replay.ClickMenu(3).WaitForMenu();
  replay.ClickMenu(1);
  if (two_players && plan.kind == Kind::AbandonedCode) {
    replay.Pegs({code[0], code[1]}).Escape().WaitForMenu();
    return 1;
  }
  if (two_players) PickAll(replay, code);
  int guesses = 0;
  const int wrong = plan.kind == Kind::WonAtOnce ? 0 : plan.kind == Kind::Lost ? 8 : plan.wrong_guesses;
  for (; guesses < wrong; ++guesses) PickAll(replay, miss);
  if (plan.kind == Kind::AbandonedGuess) {
    replay.Pegs({miss[0], miss[1]}).Escape().WaitForMenu();
    return 1 + 4 * static_cast<size_t>(guesses);
  }
  if (plan.kind == Kind::Lost) {
    replay.WaitUntil(ShowsLoss);
  } else {
    PickAll(replay, code);
    ++guesses;
    replay.WaitUntil(ShowsWin);
  }
  replay.Enter().WaitForMenu();
  // The title music, four spoken pieces a guess, the ending's sound and the music again.
  return 1 + 4 * static_cast<size_t>(guesses) + 2;
}

// An empty text when the match ended as planned, else what went wrong.
std::string PlayMatch(const Plan& plan) {
  ScriptHost::Options options = GoodSetting();
  options.seconds_since_midnight = plan.seconds_since_midnight;
  Replay replay(options);
  const size_t sounds = Script(replay, plan);
  replay.Wait(std::chrono::milliseconds(20)).ClickMenu(5);
  const ProgramResult result = replay.Run();
  if (replay.Host().TimedOut()) return "timed out";
  if (!replay.StepsDone()) return "ended before its script";
  if (result.status != 0 || !result.output.empty() || !result.errors.empty()) {
    return "ended with status " + std::to_string(result.status) + " and the text '" + result.output + result.errors + "'";
  }
  if (!replay.Host().Diagnostics().empty()) return "told the user '" + replay.Host().Diagnostics().front() + "'";
  const size_t played = replay.Host().Transfers().size();
  const size_t expected = plan.sound ? sounds : 1;  // sound off: only the first title music
  if (played != expected) {
    return "played " + std::to_string(played) + " sounds, not " + std::to_string(expected);
  }
  return {};
}

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;  // kB
  }
  return 0;
}

int Soak() {
  using Clock = std::chrono::steady_clock;
  const double start_mb = ResidentMb();
  double warm_mb = start_mb;
  std::array<double, 2> seconds{};  // sound off, on
  std::array<int, 2> played{};
  std::array<int, kKinds.size()> by_kind{};
  int failures = 0;
  const Clock::time_point began = Clock::now();
  for (int match = 0; match < kMatches; ++match) {
    const Plan plan = PlanFor(match);
    const Clock::time_point before = Clock::now();
    const std::string fault = PlayMatch(plan);
    seconds[plan.sound] += std::chrono::duration<double>(Clock::now() - before).count();
    ++played[plan.sound];
    ++by_kind[static_cast<size_t>(plan.kind)];
    if (!fault.empty()) {
      ++failures;
      std::printf("match %d (%s, sound %s): %s\n", match, kKindNames[static_cast<size_t>(plan.kind)],
                  plan.sound ? "on" : "off", fault.c_str());
    }
    if (match + 1 == kWarmUpMatches) warm_mb = ResidentMb();
  }
  const double total_s = std::chrono::duration<double>(Clock::now() - began).count();
  const double end_mb = ResidentMb();

  std::printf("%d matches in %.1f s:", kMatches, total_s);
  for (size_t k = 0; k < kKinds.size(); ++k) std::printf("%s %d %s", k ? "," : "", by_kind[k], kKindNames[k]);
  std::printf("\n");
  std::printf("time per match: %.1f ms with sound off (%d), %.1f ms with sound on (%d)\n",
              1000 * seconds[0] / std::max(played[0], 1), played[0], 1000 * seconds[1] / std::max(played[1], 1),
              played[1]);
  std::printf("resident memory: %.1f MB at the start, %.1f MB after %d matches, %.1f MB after %d\n", start_mb,
              warm_mb, kWarmUpMatches, end_mb, kMatches);
  int status = EXIT_SUCCESS;
  if (failures > 0) {
    std::printf("%d matches misbehaved\n", failures);
    status = EXIT_FAILURE;
  }
  if (end_mb - warm_mb > kAllowedGrowthMb) {
    std::printf("the resident memory grew by %.1f MB after the first %d matches (at most %.1f allowed)\n",
                end_mb - warm_mb, kWarmUpMatches, kAllowedGrowthMb);
    status = EXIT_FAILURE;
  }
  return status;
}

}  // namespace
}  // namespace hexavarion::testing

int main() { return hexavarion::testing::Soak(); }
