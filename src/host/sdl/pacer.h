#pragma once
// Keeps emulated time in step with real time. The game never waits on a clock: it polls and
// counts, and the machine charges emulated time for that. The real host sleeps while the
// emulated clock is ahead, so a menu that polls without pause costs almost no CPU.
//
// How far ahead the program may run before the host sleeps depends on whether anything is
// going on. While frames change or the user gives input, the program runs at most a retrace
// ahead, so each run between two sleeps holds one retrace and the frames are evenly spaced.
// While a sound plays, half a retrace: the samples of a run reach the loudspeaker's queue
// together, and the shorter the run, the less has to be queued ahead of the loudspeaker to
// keep it from running dry, and the sooner the next sound is heard. Once nothing has been
// seen, heard or done for a while (a menu waiting for the user), it may run a long stretch
// ahead and the host sleeps that stretch in one go: a few wake-ups a second in place of
// seventy. Nothing can tell, as nothing shows; and the
// moment something does (a frame, a sound, a movement, a key, the close button), the clocks
// are paired afresh, so it happens at once in real time and every step after it is paced.
#include <chrono>

#include "machine/machine.h"
#include "machine/time.h"

namespace hexavarion {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;
  // A program slower than real time is not made to catch up by more than this (a few frames
  // at 70 a second): past it the clocks are paired afresh.
  static constexpr std::chrono::milliseconds kMostLag{50};
  // While something goes on: a retrace period (1/70 s).
  static constexpr std::chrono::microseconds kBusyLead{1'000'000 / Machine::kRetracesPerSecond};
  // While a sound plays: half that.
  static constexpr std::chrono::microseconds kSoundLead{kBusyLead / 2};
  // A sound plays until this long after its latest samples.
  static constexpr std::chrono::milliseconds kSoundEndsAfter{5};
  // After this long of emulated time without anything seen, heard or done...
  static constexpr std::chrono::milliseconds kQuietAfter{500};
  // ...the program may run this far ahead.
  static constexpr std::chrono::milliseconds kQuietLead{250};

  // How far emulated time is ahead of real time since the clocks were paired (negative:
  // behind).
  std::chrono::nanoseconds Ahead(EmuTime emulated, Clock::time_point real) {
    if (!paired_) Pair(emulated, real);
    const std::chrono::nanoseconds ahead = (emulated - emulated_origin_) - (real - real_origin_);
    if (ahead < -kMostLag) {
      Pair(emulated, real);
      return std::chrono::nanoseconds{0};
    }
    return ahead;
  }

  // A frame shown, samples played or input handed over at emulated time `emulated`. Ends
  // a quiet stretch: the lead it ran up is dropped, so what happens now is not held back.
  void Activity(EmuTime emulated) {
    if (Quiet(emulated)) paired_ = false;
    quiet_ = false;
    last_activity_ = emulated;
  }

  // Samples played at emulated time `emulated`: activity, and a sound playing.
  void Sound(EmuTime emulated) {
    Activity(emulated);
    last_sound_ = emulated;
    sounded_ = true;
  }

  // How far ahead of real time the program may be at `emulated` before the host sleeps.
  std::chrono::nanoseconds LeadAllowed(EmuTime emulated) {
    if (sounded_ && emulated - last_sound_ < kSoundEndsAfter) return kSoundLead;
    return Quiet(emulated) ? std::chrono::nanoseconds{kQuietLead} : std::chrono::nanoseconds{kBusyLead};
  }

 private:
  // Whether nothing has been seen, heard or done for kQuietAfter up to `emulated`.
  bool Quiet(EmuTime emulated) {
    if (!quiet_ && emulated - last_activity_ >= kQuietAfter) quiet_ = true;
    return quiet_;
  }

  void Pair(EmuTime emulated, Clock::time_point real) {
    paired_ = true;
    emulated_origin_ = emulated;
    real_origin_ = real;
  }

  bool paired_ = false;
  EmuTime emulated_origin_{0};
  Clock::time_point real_origin_{};
  EmuTime last_activity_{0};
  bool quiet_ = false;
  EmuTime last_sound_{0};
  bool sounded_ = false;
};

}  // namespace hexavarion
