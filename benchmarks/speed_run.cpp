#include "speed_run.h"

#include <algorithm>

namespace hexavarion::bench {

namespace {

using namespace std::chrono_literals;

// Where the menu items are in the driver's units: x inside the hit band 221..409, y in the
// middle of item n's band 127 + 8n .. 134 + 8n.
constexpr int kMenuX = 300;
constexpr int MenuY(int item) { return 131 + 8 * item; }
constexpr int kStart = 1, kPlayers = 2, kSound = 3, kCredits = 4, kExit = 5;
// Right of x = 410 no item is highlighted.
constexpr int kAwayX = 500;

// The palette bar's peg of colour c (1..8): its inside is screen x 170 + 17 (c - 1) and the
// nine columns after it, y 24..33. The picker converts mouse x to x / 2 - 1 and y to y - 1.
constexpr int PegMouseX(int colour) { return 2 * (175 + 17 * (colour - 1) + 1); }
constexpr int kPegMouseY = 30;
// Where the picker parks the pointer after a pick, in the driver's units.
constexpr int kParkedMouseY = 35;

constexpr int kPicks = 8;               // the code 1 2 3 4 by the first player, then the same guess
constexpr size_t kPulseTops = 5;        // the first is the drawing of the highlight, not a cycle
constexpr Clock::duration kStageLimit = 40s;
constexpr Clock::duration kPickRetry = 2s;

constexpr Key kSpace{' ', 0x39};
constexpr Key kEnter{13, 0x1C};

constexpr int kMenuEntry = 249;   // + item: the palette entry of the item's line
constexpr int kCreditsEntry = 250;
constexpr int kClosingEntry = 251;

// The credits' colour at fade level v, per screen: (0, v, 0), (0, v/2, v), (v, v/2, 0),
// (v, 0, v/2). Gives the screen (1..4) and v, or nothing for any other colour.
std::optional<std::pair<int, int>> FadeLevel(const Rgb6& c) {
  auto level = [](int screen, int v) -> std::optional<std::pair<int, int>> {
    if (v < 10 || v > 63) return std::nullopt;
    return std::pair{screen, v};
  };
  if (c.red == 0 && c.blue == 0) return level(1, c.green);
  if (c.red == 0 && c.green == c.blue / 2) return level(2, c.blue);
  if (c.blue == 0 && c.green == c.red / 2) return level(3, c.red);
  if (c.green == 0 && c.blue == c.red / 2) return level(4, c.red);
  return std::nullopt;
}

bool AllBlack(const Frame& frame) {
  return std::all_of(frame.pixels.begin(), frame.pixels.end(),
                     [&](uint8_t index) { return (*frame.palette)[index] == Rgb6{}; });
}

uint8_t Brightest(const Rgb6& c) { return std::max({c.red, c.green, c.blue}); }

}  // namespace

TurnFinder::Turn TurnFinder::See(int value, Clock::time_point at, Clock::time_point& turned_at) {
  if (last_ && value == *last_) return Turn::None;
  const int direction = last_ ? (value > *last_ ? 1 : -1) : 0;
  Turn turn = Turn::None;
  if (direction_ == 1 && direction == -1) turn = Turn::Top;
  if (direction_ == -1 && direction == 1) turn = Turn::Bottom;
  turned_at = last_at_;
  last_ = value;
  last_at_ = at;
  direction_ = direction;
  return turn;
}

void SpeedRun::Synced(Machine& machine, Clock::time_point now) {
  if (!machine.Pointer().visible) saw_hidden_ = true;
  if (!figures_.emulated_title && machine.Pointer().visible) figures_.emulated_title = machine.Now();
  HandOver(machine, now);
  if (!inputs_.empty() || stage_ == Stage::Done) return;
  if (now - stage_started_ > kStageLimit) {
    figures_.stuck = StageName(stage_);
    machine.HostPowerOff();
    stage_ = Stage::Done;
    return;
  }
  Advance(machine, now);
}

const char* SpeedRun::StageName(Stage stage) {
  switch (stage) {
    case Stage::Title: return "the title menu's first drawing";
    case Stage::Pulse: return "the highlight's pulse";
    case Stage::Credits: return "the credits";
    case Stage::MatchStart: return "the settings and the match's start";
    case Stage::Picks: return "the picks of the code and the guess";
    case Stage::Closing: return "the closing message's fade";
    case Stage::Leaving: return "the way back to the title menu";
    case Stage::Done: return "the end";
  }
  return "";
}

void SpeedRun::Advance(Machine& machine, Clock::time_point now) {
  switch (stage_) {
    case Stage::Title:
      if (!machine.Pointer().visible) return;
      Enter(Stage::Pulse, now);
      Move(500ms, kMenuX, MenuY(kStart), now);
      return;
    case Stage::Pulse:
      if (pulse_tops_.size() < kPulseTops) return;
      Enter(Stage::Credits, now);
      Move(0ms, kAwayX, MenuY(kStart), now);
      Click(300ms, kMenuX, MenuY(kCredits), now);
      // The credits read no key while they fade: these wait in the keyboard buffer, one
      // for each screen's wait.
      for (int screen = 0; screen < 4; ++screen) Type(50ms, kSpace, now);
      return;
    case Stage::Credits:
      if (!PointerCameBack(machine)) return;
      Enter(Stage::MatchStart, now);
      Click(400ms, kMenuX, MenuY(kPlayers), now);
      Click(400ms, kMenuX, MenuY(kSound), now);
      Click(400ms, kMenuX, MenuY(kStart), now);
      return;
    case Stage::MatchStart:
      if (!PointerCameBack(machine)) return;
      Enter(Stage::Picks, now);
      SendPick(now);
      return;
    case Stage::Picks:
      if (machine.Pointer().y != kParkedMouseY) {
        if (now - pick_sent_ > kPickRetry) SendPick(now);
        return;
      }
      if (++picks_done_ < kPicks) {
        SendPick(now);
        return;
      }
      Enter(Stage::Closing, now);
      return;
    case Stage::Closing:
      if (!figures_.closing_fade) return;
      Enter(Stage::Leaving, now);
      Type(300ms, kEnter, now);
      return;
    case Stage::Leaving:
      if (!PointerCameBack(machine)) return;
      Enter(Stage::Done, now);
      Click(300ms, kMenuX, MenuY(kExit), now);
      return;
    case Stage::Done:
      return;
  }
}

void SpeedRun::Enter(Stage stage, Clock::time_point now) {
  stage_ = stage;
  stage_started_ = now;
  saw_hidden_ = false;
  animation_frame_at_.reset();
}

void SpeedRun::SendPick(Clock::time_point now) {
  pick_sent_ = now;
  Click(200ms, PegMouseX(picks_done_ % 4 + 1), kPegMouseY, now);
}

void SpeedRun::HandOver(Machine& machine, Clock::time_point now) {
  while (!inputs_.empty() && inputs_.front().at <= now) {
    const Input& input = inputs_.front();
    switch (input.kind) {
      case Input::Kind::Move: machine.HostMouseMoved(input.x, input.y); break;
      case Input::Kind::Buttons: machine.HostMouseButtons(input.buttons); break;
      case Input::Kind::Key: machine.HostKeyTyped(input.key); break;
    }
    inputs_.pop_front();
  }
}

void SpeedRun::Schedule(Clock::duration after, Input input, Clock::time_point now) {
  input.at = (inputs_.empty() ? now : inputs_.back().at) + after;
  inputs_.push_back(input);
}

void SpeedRun::Move(Clock::duration after, int x, int y, Clock::time_point now) {
  Schedule(after, Input{.kind = Input::Kind::Move, .x = x, .y = y}, now);
}

// The pointer goes there, the left button goes down a tenth of a second later and up again
// after another tenth: the poll loops see it held for many polls.
void SpeedRun::Click(Clock::duration after, int x, int y, Clock::time_point now) {
  Move(after, x, y, now);
  Schedule(100ms, Input{.kind = Input::Kind::Buttons, .buttons = 1}, now);
  Schedule(100ms, Input{.kind = Input::Kind::Buttons, .buttons = 0}, now);
}

void SpeedRun::Type(Clock::duration after, Key key, Clock::time_point now) {
  Schedule(after, Input{.kind = Input::Kind::Key, .key = key}, now);
}

void SpeedRun::Presented(const Frame& frame, Clock::time_point now) {
  if (!frame.graphics) return;
  WatchStart(frame, now);
  const Palette& palette = *frame.palette;
  if (stage_ == Stage::Pulse || stage_ == Stage::Credits) {
    if (animation_frame_at_) figures_.animation_frame_gaps.push_back(now - *animation_frame_at_);
    animation_frame_at_ = now;
  }
  if (stage_ == Stage::Pulse) WatchPulse(palette[kMenuEntry + kStart], now);
  if (stage_ == Stage::Credits) WatchCredits(palette[kCreditsEntry], now);
  // The ending begins while the last pick's button is still held, before the stage changes;
  // the board leaves entry 251 black until then.
  if (stage_ == Stage::Picks || stage_ == Stage::Closing) WatchClosing(palette[kClosingEntry], now);
}

void SpeedRun::WatchStart(const Frame& frame, Clock::time_point now) {
  if (!figures_.first_picture && !AllBlack(frame)) figures_.first_picture = now - started_;
  // The menu shows the pointer once its five lines are drawn.
  if (!figures_.first_title && frame.pointer.visible) figures_.first_title = now - started_;
}

void SpeedRun::WatchPulse(const Rgb6& entry, Clock::time_point now) {
  Clock::time_point top{};
  if (pulse_.See(entry.red, now, top) != TurnFinder::Turn::Top) return;
  pulse_tops_.push_back(top);
  // The first top is the menu drawing the highlight; each one after it ends a cycle.
  if (pulse_tops_.size() > 2) figures_.pulse_cycles.push_back(top - pulse_tops_[pulse_tops_.size() - 2]);
}

// A cycle ends at each top and at each bottom of the level within one screen.
void SpeedRun::WatchCredits(const Rgb6& entry, Clock::time_point now) {
  const std::optional<std::pair<int, int>> level = FadeLevel(entry);
  if (!level) return;
  if (level->first != fade_screen_) {
    fade_screen_ = level->first;
    fade_.Forget();
    last_fade_turn_.clear();
  }
  Clock::time_point turned_at{};
  const TurnFinder::Turn turn = fade_.See(level->second, now, turned_at);
  if (turn == TurnFinder::Turn::None) return;
  if (const auto last = last_fade_turn_.find(turn); last != last_fade_turn_.end()) {
    figures_.credits_cycles.push_back(turned_at - last->second);
  }
  last_fade_turn_[turn] = turned_at;
}

void SpeedRun::WatchClosing(const Rgb6& entry, Clock::time_point now) {
  const uint8_t v = Brightest(entry);
  if (!closing_lit_ && v > 0) closing_lit_ = now;
  if (closing_lit_ && !figures_.closing_fade && v == 63) figures_.closing_fade = now - *closing_lit_;
}

}  // namespace hexavarion::bench
