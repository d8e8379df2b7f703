#pragma once
// One run of the whole game in a real window, driven by the watcher itself, that times the
// game's counted animations as the user sees them: the title menu's highlight pulse, the
// credits' fades, the closing message's fade, and the way from start to the first title.
//
// The run: wait for the title menu; point at START until the pulse has come round a few
// times; point away and click CREDITS, with four keys typed ahead for the four screens'
// waits; click PLAYERS (two players) and SOUND (off), then START; enter the code 1 2 3 4,
// guess it, wait for the closing message's fade, press Enter and click EXIT.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "watching_host.h"

namespace hexavarion::bench {

// The turns of a value that rises and falls, as the frames show it. A step shorter than a
// retrace may never reach the window, so a turn is found where the direction changes, not
// at a given value: a top is timed at the last frame of a rise, a bottom at the last of a fall.
class TurnFinder {
 public:
  enum class Turn { None, Top, Bottom };
  // The turn that `value` at `at` reveals, timed at `turned_at`.
  Turn See(int value, Clock::time_point at, Clock::time_point& turned_at);
  void Forget() { *this = TurnFinder{}; }

 private:
  std::optional<int> last_;
  Clock::time_point last_at_{};
  int direction_ = 0;  // +1 rising, -1 falling
};

struct SpeedFigures {
  std::optional<Clock::duration> window_open;    // start to the window and audio device open
  std::optional<Clock::duration> first_picture;  // start to the first frame that is not black
  std::optional<Clock::duration> first_title;    // start to the first frame of the drawn menu
  std::optional<EmuTime> emulated_title;         // the machine's own time when the menu was drawn
  std::vector<Clock::duration> pulse_cycles;     // top to top of the highlight's red
  std::vector<Clock::duration> credits_cycles;   // brightest to brightest, darkest to darkest
  std::optional<Clock::duration> closing_fade;   // entry 251 from its first light to 63
  // Real time between two frames presented one after the other while the highlight pulses
  // or the credits fade (each changes the picture at every retrace).
  std::vector<Clock::duration> animation_frame_gaps;
  std::string stuck;                             // the stage that never ended, if one did not
};

class SpeedRun : public Watcher {
 public:
  explicit SpeedRun(Clock::time_point started) : started_(started), stage_started_(started) {}

  // The real host is open: the game starts now.
  void WindowOpened(Clock::time_point now) { figures_.window_open = now - started_; }

  void Synced(Machine& machine, Clock::time_point now) override;
  void Presented(const Frame& frame, Clock::time_point now) override;
  const SpeedFigures& Figures() const { return figures_; }

 private:
  enum class Stage { Title, Pulse, Credits, MatchStart, Picks, Closing, Leaving, Done };

  struct Input {
    enum class Kind { Move, Buttons, Key };
    Clock::time_point at{};
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    uint8_t buttons = 0;
    Key key{};
  };

  static const char* StageName(Stage stage);
  void Enter(Stage stage, Clock::time_point now);
  void Advance(Machine& machine, Clock::time_point now);
  void HandOver(Machine& machine, Clock::time_point now);
  void Schedule(Clock::duration after, Input input, Clock::time_point now);
  void Move(Clock::duration after, int x, int y, Clock::time_point now);
  void Click(Clock::duration after, int x, int y, Clock::time_point now);
  void Type(Clock::duration after, Key key, Clock::time_point now);
  void SendPick(Clock::time_point now);
  bool PointerCameBack(const Machine& machine) const { return saw_hidden_ && machine.Pointer().visible; }

  void WatchStart(const Frame& frame, Clock::time_point now);
  void WatchPulse(const Rgb6& entry, Clock::time_point now);
  void WatchCredits(const Rgb6& entry, Clock::time_point now);
  void WatchClosing(const Rgb6& entry, Clock::time_point now);

  Clock::time_point started_;
  Stage stage_ = Stage::Title;
  Clock::time_point stage_started_;
  std::deque<Input> inputs_;
  bool saw_hidden_ = false;  // the pointer was hidden since the stage began

  int picks_done_ = 0;
  Clock::time_point pick_sent_{};

  TurnFinder pulse_;
  std::optional<Clock::time_point> animation_frame_at_;  // the latest frame of this stage
  std::vector<Clock::time_point> pulse_tops_;
  TurnFinder fade_;
  int fade_screen_ = 0;
  std::map<TurnFinder::Turn, Clock::time_point> last_fade_turn_;  // on this screen
  std::optional<Clock::time_point> closing_lit_;
  SpeedFigures figures_;
};

}  // namespace hexavarion::bench
