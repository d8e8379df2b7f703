#pragma once
// Keeps emulated time in step with real time. The game never waits on a clock: it polls and
// counts, and the machine charges emulated time for that. The real host sleeps while the
// emulated clock is ahead, so a menu that polls without pause costs almost no CPU.
#include <chrono>

#include "machine/time.h"

namespace hexavarion {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;
  // A program slower than real time is not made to catch up by more than this (a few frames
  // at 70 a second): past it the clocks are paired afresh.
  static constexpr std::chrono::milliseconds kMostLag{50};

  // How far emulated time is ahead of real time since the first call (negative: behind).
  std::chrono::nanoseconds Ahead(EmuTime emulated, Clock::time_point real) {
    if (!started_) {
      started_ = true;
      emulated_origin_ = emulated;
      real_origin_ = real;
    }
    const std::chrono::nanoseconds ahead = (emulated - emulated_origin_) - (real - real_origin_);
    if (ahead < -kMostLag) {
      emulated_origin_ = emulated;
      real_origin_ = real;
      return std::chrono::nanoseconds{0};
    }
    return ahead;
  }

 private:
  bool started_ = false;
  EmuTime emulated_origin_{0};
  Clock::time_point real_origin_{};
};

}  // namespace hexavarion
