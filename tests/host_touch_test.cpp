// A finger on the real host: taps near the palette bar's pegs land on the nearest peg's
// middle, only while the board shows the bar and never for a mouse; the game's arrow is not
// drawn while a finger points. The whole game on SDL's dummy driver, fed the events SDL makes
// of a touch screen (the mouse's, marked as the touch's), recorded as a session records it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/game/hosted_game.h"
#include "host/script/script_host.h"
#include "host/sdl/sdl_host.h"
#include "host/session/recording.h"
#include "host/session/version.h"
#include "machine/testing/machine_probe.h"
#include "match/board_geometry.h"
#include "replay.h"

namespace hexavarion {
namespace {

using Point = std::pair<int, int>;

// Driver units of a pixel column's left half and of its row.
constexpr Point Units(int column, int row) { return {2 * column, row}; }
// The middle of colour c's peg on the bar, in driver units, as a tap lands there.
Point PegMiddle(int colour) {
  const board::Box peg = board::BarPegBox(colour);
  return {peg.x1 + peg.x2, (peg.y1 + peg.y2) / 2};
}

TEST(TapLanding, ATapInTheBarsBandLandsOnTheNearestPegsMiddleAndAnyOtherStaysWhereItIs) {
  const TouchTargets pegs = GamePegs();
  const board::Box first = board::BarPegBox(1);
  const board::Box last = board::BarPegBox(board::kColours);
  const int reach = pegs.reach;
  ASSERT_EQ(reach, board::BarPeg(2).x - first.x2 - 1);  // the gap between two pegs
  struct Case {
    const char* name;
    Point tap;
    Point lands;
  };
  for (const Case& c : {
           Case{"a peg's middle", PegMiddle(3), PegMiddle(3)},
           Case{"a peg's corner", Units(board::BarPegBox(5).x1, board::BarPegBox(5).y1), PegMiddle(5)},
           Case{"the gap's left half", Units(first.x2 + 2, 29), PegMiddle(1)},
           Case{"the gap's right half", Units(first.x2 + 4, 29), PegMiddle(2)},
           // A gap of 5 columns is 10 units: the 5th unit is nearer the left peg, the 6th the right.
           Case{"the gap's middle column, left unit", {2 * (first.x2 + 3), 29}, PegMiddle(1)},
           Case{"the gap's middle column, right unit", {2 * (first.x2 + 3) + 1, 29}, PegMiddle(2)},
           Case{"above, within reach", Units(board::BarPeg(4).x + 6, first.y1 - reach), PegMiddle(4)},
           Case{"above, beyond reach", Units(board::BarPeg(4).x + 6, first.y1 - reach - 1),
                Units(board::BarPeg(4).x + 6, first.y1 - reach - 1)},
           Case{"below, within reach", Units(board::BarPeg(6).x, first.y2 + reach), PegMiddle(6)},
           Case{"below, beyond reach", Units(board::BarPeg(6).x, first.y2 + reach + 1),
                Units(board::BarPeg(6).x, first.y2 + reach + 1)},
           Case{"left of the first peg, within reach", Units(first.x1 - reach, 25), PegMiddle(1)},
           Case{"left of the first peg, beyond reach", {2 * (first.x1 - reach) - 1, 25}, {2 * (first.x1 - reach) - 1, 25}},
           Case{"right of the last peg, within reach", {2 * (last.x2 + reach) + 1, 33}, PegMiddle(board::kColours)},
           Case{"right of the last peg, beyond reach", Units(last.x2 + reach + 1, 33), Units(last.x2 + reach + 1, 33)},
           Case{"a guess's slot", Units(board::Slot(1, 1).x + 6, board::Slot(1, 1).y + 6),
                Units(board::Slot(1, 1).x + 6, board::Slot(1, 1).y + 6)},
           Case{"the driver's bottom edge", {320, 200}, {320, 200}},
       }) {
    EXPECT_EQ(TapLanding(pegs, c.tap), c.lands) << c.name;
  }
  // Each middle is inside its peg's hit box as the colour picker tests it (greater than the
  // rectangle's left and top, less than its right and row 33, after its shift of one pixel
  // left and up).
  for (int colour = 1; colour <= board::kColours; ++colour) {
    const board::Box peg = board::BarPegBox(colour);
    const auto [x, y] = PegMiddle(colour);
    EXPECT_GT(x / 2 - 1, peg.x1) << colour;
    EXPECT_LT(x / 2, peg.x2) << colour;
    EXPECT_GT(y - 1, peg.y1) << colour;
    EXPECT_LE(y - 1, 33) << colour;
  }
}

TEST(TapLanding, TheBarIsShownOnlyByTheBoardsPalette) {
  const TouchTargets pegs = GamePegs();
  std::vector<uint8_t> pixels(kScreenPixels);
  Palette palette{};
  const Frame frame{.graphics = true, .pixels = pixels, .palette = &palette, .pointer = {}};
  struct Case {
    const char* name;
    Rgb6 entry;
    bool shown;
  };
  for (const Case& c : {Case{"the board", {2, 0, 20}, true}, Case{"the title's START", {1, 1, 63}, false},
                        Case{"the title's highlight", {63, 0, 0}, false}, Case{"the credits' blue", {0, 10, 20}, false}}) {
    palette[board::kRecolouredTo] = c.entry;
    EXPECT_EQ(TargetsShown(pegs, frame), c.shown) << c.name;
  }
  palette[board::kRecolouredTo] = {2, 0, 20};
  EXPECT_FALSE(TargetsShown(pegs, Frame{.graphics = false, .pixels = {}, .palette = nullptr, .pointer = {}}))
      << "a text mode";
}

// The window system's pointer as a test has it: always over the window, where the host last
// put it; and every put.
class StandInPointer : public WindowPointer {
 public:
  explicit StandInPointer(std::vector<Point>& warps) : warps_(warps) {}
  bool OverWindow() const override { return true; }
  std::optional<Point> Position() const override { return at_; }
  void Warp(Point at) override {
    warps_.push_back(at);
    at_ = at;
  }

 private:
  std::vector<Point>& warps_;
  std::optional<Point> at_;
};

// In front of the machine's host: at each service point the player's next steps, each done
// once what it waits for has happened; the frames shown go through and the latest is kept.
class Player : public Host {
 public:
  using Step = std::function<bool(Machine&)>;  // true once done
  explicit Player(Host& inner) : inner_(inner) {}

  void Then(std::string name, Step step) { steps_.push_back({std::move(name), std::move(step)}); }
  bool Done() const { return steps_.empty(); }
  std::string Waiting() const { return steps_.empty() ? "nothing" : steps_.front().name; }
  const RecordedFrame& LastFrame() const { return last_; }

  void Sync(Machine& machine) override {
    while (!steps_.empty() && steps_.front().step(machine)) steps_.pop_front();
    // A step the program never lets happen ends the session, in place of waiting for ever.
    if (!steps_.empty() && machine.Now() > kGiveUp && !given_up_) {
      given_up_ = true;
      machine.HostPowerOff();
    }
    inner_.Sync(machine);
  }
  void Present(const Frame& frame) override {
    last_.graphics = frame.graphics;
    last_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    if (frame.palette) last_.palette = *frame.palette;
    last_.pointer = frame.pointer;
    inner_.Present(frame);
  }
  void PlayAudio(const AudioChunk& chunk) override { inner_.PlayAudio(chunk); }
  void MovePointer(const PointerState& pointer) override { inner_.MovePointer(pointer); }
  std::optional<std::string> Environment(std::string_view name) const override { return inner_.Environment(name); }
  double SecondsSinceMidnight() const override { return inner_.SecondsSinceMidnight(); }
  void Diagnostic(std::string_view line) override { inner_.Diagnostic(line); }

 private:
  struct NamedStep {
    std::string name;
    Step step;
  };
  static constexpr EmuTime kGiveUp = std::chrono::seconds(60);
  Host& inner_;
  std::deque<NamedStep> steps_;
  bool given_up_ = false;
  RecordedFrame last_;
};

class FingerOnTheBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Options options;
    options.audio = false;
    std::string error;
    host_ = SdlHost::Open(options, WindowSettings{}, error);
    ASSERT_TRUE(host_) << error;
    host_->ReadPointerThrough(std::make_unique<StandInPointer>(warps_));
    host_->GuideTapsTo(GamePegs());
  }
  void TearDown() override {
    host_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // The motion SDL makes of a mouse or of a finger, to a point in driver units.
  void MoveTo(Point units, bool finger) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = finger ? SDL_TOUCH_MOUSEID : 0;
    std::tie(motion.motion.x, motion.motion.y) = host_->Video().WindowPositionOf(units.first, units.second);
    Push(motion);
  }
  // The left button SDL makes of a mouse or a finger (with the finger's own event after it).
  static void Button(bool down, bool finger) {
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.which = finger ? SDL_TOUCH_MOUSEID : 0;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(button);
    if (!finger) return;
    SDL_Event touch{};
    touch.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    Push(touch);
  }
  // Whether the driver has the left button held.
  static bool LeftHeld(Machine& m) {
    MouseRegisters status{.ax = 3};
    MachineProbe(m).Mouse().Interrupt(status);
    return (status.bx & 1) != 0;
  }
  // Until the driver has the button up and the program has run with it so: a press made
  // before the program saw the release would be the same press held on (the menu, which
  // parks the pointer at each poll while the button is held, would put it back at once).
  static void ReleaseSeen(Player& player) {
    player.Then("the button up", [](Machine& m) { return !LeftHeld(m); });
    player.Then("the program ran", [](Machine&) { return true; });
  }
  // A tap, or a click: the pointer there and the button down, then the button up once the
  // game has parked the pointer (as it does after every menu click and every pick).
  void Tap(Player& player, Point units, bool finger = true) {
    auto parks = std::make_shared<size_t>(0);
    player.Then("press at " + std::to_string(units.first) + "," + std::to_string(units.second), [=, this](Machine&) {
      MoveTo(units, finger);
      Button(true, finger);
      *parks = warps_.size();
      return true;
    });
    player.Then("the pointer parked", [=, this](Machine&) {
      if (warps_.size() == *parks) return false;
      Button(false, finger);
      return true;
    });
    ReleaseSeen(player);
  }

  // Whether the window shows the game's arrow: the middle of one of its white cells, in the
  // window's surface, is white where the frame is not.
  enum class Arrow { Drawn, NotDrawn, Unclear };
  Arrow ArrowInWindow(const RecordedFrame& frame) const {
    constexpr int kColumn = 3, kRow = 6;  // a cell of the arrow's body
    const int x = frame.pointer.x / 2 + kColumn;
    const int y = frame.pointer.y + kRow;
    const Rgb6 under = frame.palette[frame.pixels[static_cast<size_t>(y) * kScreenColumns + static_cast<size_t>(x)]];
    if (under == Rgb6{63, 63, 63}) return Arrow::Unclear;
    SDL_Surface* surface = SDL_GetWindowSurface(host_->Video().Window());
    const Viewport v = host_->Video().PictureArea();
    const int wx = v.x + (2 * x + 1) * v.width / (2 * kScreenColumns);
    const int wy = v.y + (2 * y + 1) * v.height / (2 * kScreenRows);
    uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(wy) * surface->pitch + wx * 4, 4);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    if (r == 255 && g == 255 && b == 255) return Arrow::Drawn;
    return r == Widen6To8(under.red) && g == Widen6To8(under.green) && b == Widen6To8(under.blue) ? Arrow::NotDrawn
                                                                                                   : Arrow::Unclear;
  }

  std::vector<Point> warps_;
  std::unique_ptr<SdlHost> host_;
};

// Whether guess row `turn` holds colour `colour`'s peg at `position`: the bar's peg pixels
// there (the game draws the bar's peg over the slot's empty background).
bool HoldsPeg(Machine& m, int turn, int position, int colour) {
  const board::Point slot = board::Slot(turn, position);
  const board::Point bar = board::BarPeg(colour);
  for (int y = 0; y < board::kPegHeight; ++y) {
    for (int x = 0; x < board::kPegWidth; ++x) {
      const uint8_t peg = m.Screen()[320 * static_cast<size_t>(bar.y + y) + static_cast<size_t>(bar.x + x)];
      if (peg != 0 && m.Screen()[320 * static_cast<size_t>(slot.y + y) + static_cast<size_t>(slot.x + x)] != peg) return false;
    }
  }
  return true;
}

bool BoardShown(const RecordedFrame& frame) {
  return frame.graphics && frame.pointer.visible && frame.palette[board::kRecolouredTo] == Rgb6{2, 0, 20};
}

// A whole session from the title: SOUND switched off and START by taps; on the board a mouse's
// click in a gap, then four taps in four gaps (above the bar, on its rows, below it), then a
// mouse's motion; the close button.
TEST_F(FingerOnTheBoard, TapsInTheGapsPlaceFourPegsAMouseClickThereNoneAndTheArrowIsAMousesOnly) {
  std::ostringstream recorded;
  recorded << RecordingHeader(kVersion, false);
  RecordingHost recorder(*host_, recorded);
  Player player(recorder);
  Machine machine(player, MachineOptions{.mouse_installed = true, .file_folders = {HEXAVARION_DATA_DIR}});
  recorder.Attach(machine);

  const board::Box peg1 = board::BarPegBox(1);
  const int row = (peg1.y1 + peg1.y2) / 2;
  // Gaps, by the columns after a peg's right edge: 2 is nearer the peg before, 4 the one after.
  const auto gap = [](int after, int column, int y) { return Units(board::BarPegBox(after).x2 + column, y); };
  const Point mouse_click = gap(1, 2, row);
  const std::vector<std::pair<Point, int>> taps = {
      {gap(1, 2, row), 1}, {gap(2, 4, peg1.y1 - 2), 3}, {gap(3, 4, peg1.y2 + 2), 4}, {gap(5, 4, row), 6}};
  const Point mouse_rest{100, 100};

  player.Then("the menu", testing::MenuShown);
  Tap(player, testing::kMenuPoint[3]);
  player.Then("SOUND: N", [](Machine& m) { return testing::Shows(m, 20, 15, "  SOUND: N"); });
  Tap(player, testing::kMenuPoint[1]);
  player.Then("the board shown", [&](Machine&) { return BoardShown(player.LastFrame()); });
  player.Then("a mouse's click in a gap", [&](Machine&) {
    MoveTo(mouse_click, false);
    Button(true, false);
    Button(false, false);
    return true;
  });
  player.Then("the click handed over", [&](Machine& m) { return Point{m.Pointer().x, m.Pointer().y} == mouse_click; });
  ReleaseSeen(player);
  player.Then("a mouse points", [&](Machine&) {
    EXPECT_TRUE(host_->Video().PointerShown()) << "a mouse points";
    EXPECT_EQ(ArrowInWindow(player.LastFrame()), Arrow::Drawn);
    return true;
  });
  for (const auto& [at, colour] : taps) Tap(player, at);
  player.Then("four pegs placed", [&](Machine& m) {
    for (size_t k = 0; k < taps.size(); ++k) {
      if (!HoldsPeg(m, 1, static_cast<int>(k) + 1, taps[k].second)) return false;
    }
    return true;
  });
  player.Then("the arrow while a finger points", [&](Machine&) {
    EXPECT_FALSE(host_->Video().PointerShown());
    EXPECT_TRUE(player.LastFrame().pointer.visible) << "the game still shows its pointer";
    EXPECT_EQ(ArrowInWindow(player.LastFrame()), Arrow::NotDrawn);
    EXPECT_EQ(host_->Video().PictureRgb(), FrameRgb(player.LastFrame())) << "a screenshot";
    MoveTo(mouse_rest, false);
    return true;
  });
  player.Then("the mouse moved", [&](Machine& m) { return Point{m.Pointer().x, m.Pointer().y} == mouse_rest; });
  player.Then("the arrow again", [&](Machine&) {
    if (player.LastFrame().pointer.x != mouse_rest.first) return false;
    EXPECT_TRUE(host_->Video().PointerShown());
    EXPECT_EQ(ArrowInWindow(player.LastFrame()), Arrow::Drawn);
    EXPECT_EQ(host_->Video().PictureRgb(), FrameRgb(player.LastFrame())) << "a screenshot";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    return true;
  });

  const ProgramResult result = RunHexavarion(machine);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(player.Done()) << "the program ended waiting for: " << player.Waiting();
  ASSERT_TRUE(recorder.Finish(machine.Now(), result.status));

  // The recording holds where the program was told the pointer went: a tap's landing, a
  // mouse's own place.
  std::istringstream in(recorded.str());
  std::string error;
  const std::optional<Recording> recording = ParseRecording(in, kVersion, error);
  ASSERT_TRUE(recording) << error;
  std::vector<Point> moves;
  for (const RecordedInput& item : recording->inputs) {
    if (item.input.kind == HostInput::Kind::Move) moves.emplace_back(item.input.x, item.input.y);
  }
  const std::vector<Point> expected = {testing::kMenuPoint[3], testing::kMenuPoint[1], mouse_click, PegMiddle(1),
                                       PegMiddle(3),           PegMiddle(4),           PegMiddle(6), mouse_rest};
  EXPECT_EQ(moves, expected) << recorded.str();
  // The real pointer went only where the game put it (right of the menu, below the bar), never
  // to a tap's landing.
  for (const Point& warp : warps_) {
    const auto [x, y] = host_->Video().DriverUnitsAt(warp.first, warp.second);
    EXPECT_TRUE(x == 412 || y == 35) << x << "," << y;
  }
}

}  // namespace
}  // namespace hexavarion
