// PickColour on its own: the pointer, the button and the keys on a timeline, the pick's
// result and where it parks the pointer. Coordinates are the driver's (x 0..639, y the row).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "host/script/script_host.h"
#include "machine/program_end.h"
#include "machine/testing/machine_probe.h"
#include "match/colour_picker.h"
#include "mouse/mouse.h"
#include "runtime/screen.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

struct PickOutcome {
  bool returned = false;  // false: still polling when the timeline ran out
  Pick pick;
  std::optional<PointerState> parked;  // the pointer the pick put, if it put one
  size_t keys_left = 0;
};

// Runs one pick, the pointer at (x, y) from the start; `script` adds to the timeline, and
// `at_start` acts on the machine just before the pick begins (so its first pass sees it).
PickOutcome RunPick(int x, int y, const std::function<void(ScriptHost&, EmuTime)>& script,
                    const std::function<void(Machine&)>& at_start = {}) {
  ScriptHost::Options options;
  options.time_limit = 100ms;
  ScriptHost host(options);
  Machine machine(host, {});
  Program p(machine);
  SetScreenMode(p, 13);
  MouseInit(p);
  MouseShow(p);
  // The timeline counts from here: setting the mode up took emulated time.
  const EmuTime start = machine.Now();
  host.MoveTo(start, x, y);
  script(host, start);
  PickOutcome outcome;
  const size_t moves_before = host.PointerMoves().size();
  if (at_start) at_start(machine);
  try {
    PickColour(p, outcome.pick);
    outcome.returned = true;
  } catch (const ProgramEnd&) {
  }
  if (host.PointerMoves().size() > moves_before) outcome.parked = host.PointerMoves().back();
  outcome.keys_left = MachineProbe(machine).Keys().Waiting();
  return outcome;
}

// The pointer held at (x, y) with the left button down from 5 ms on.
PickOutcome PressAt(int x, int y) {
  return RunPick(x, y, [](ScriptHost& host, EmuTime t) { host.Buttons(t + 5ms, 1); });
}

TEST(PickColour, ConvertsTheMouseXByHalvingAndRoundingHalvesToEven) {
  // Colour 1's hit box is x 170 to 179 (inside 169..180); x = mouse x / 2 - 1.
  struct Case {
    int mouse_x;
    int16_t colour;  // 0: nothing picked
  };
  for (const Case& c : {Case{339, 0},    // 168.5 -> 168
                        Case{341, 1},    // 169.5 -> 170
                        Case{343, 1},    // 170.5 -> 170
                        Case{345, 1},    // 171.5 -> 172
                        Case{359, 1},    // 178.5 -> 178
                        Case{361, 0},    // 179.5 -> 180, the box's border
                        Case{375, 0},    // 186.5 -> 186, colour 2's left border
                        Case{395, 2}}) {  // 196.5 -> 196, inside colour 2
    SCOPED_TRACE(c.mouse_x);
    const PickOutcome outcome = PressAt(c.mouse_x, 30);
    EXPECT_EQ(outcome.returned, c.colour != 0);
    EXPECT_EQ(outcome.pick.PickedColour, c.colour);
  }
}

TEST(PickColour, TakesRowsInsideThePegAndTestsNoneBelowRow33) {
  // y = mouse y - 1; the box is rows 24 to 34, but a row past 33 is never tested.
  struct Case {
    int mouse_y;
    bool picked;
  };
  for (const Case& c : {Case{24, false}, Case{25, true}, Case{34, true}, Case{35, false}}) {
    SCOPED_TRACE(c.mouse_y);
    EXPECT_EQ(PressAt(350, c.mouse_y).returned, c.picked);
  }
}

TEST(PickColour, TheBordersOfAPegTakeNoClick) {
  // Colour 3's rectangle is x 203 to 214, rows 23 to 35: its border is no part of the box.
  struct Case {
    const char* where;
    int mouse_x;
    int mouse_y;
  };
  for (const Case& c : {Case{"left", 408, 30}, Case{"right", 430, 30}, Case{"top", 418, 24}}) {
    SCOPED_TRACE(c.where);
    EXPECT_FALSE(PressAt(c.mouse_x, c.mouse_y).returned);
  }
  EXPECT_EQ(PressAt(410, 30).pick.PickedColour, 3);  // x 204: one pixel in
}

TEST(PickColour, KeepsTheChoiceWhenThePointerMovesAwayAndParksRightOfThePeg) {
  // Colour 8 chosen, then the pointer moved to the far left of row 29 and the button pressed.
  const PickOutcome away = RunPick(2 * (288 + 5 + 1), 30, [](ScriptHost& host, EmuTime t) {
    host.MoveTo(t + 5ms, 20, 30).Buttons(t + 10ms, 1);
  });
  EXPECT_EQ(away.pick.PickedColour, 8);
  ASSERT_TRUE(away.returned);
  // Parked one pixel right of colour 8's rectangle (x2 = 299) on row 35: 2 x 300 - 2.
  ASSERT_TRUE(away.parked.has_value());
  EXPECT_EQ(away.parked->x, 598);
  EXPECT_EQ(away.parked->y, 35);
  // Below row 33 the button confirms nothing, though a colour was chosen.
  const PickOutcome below = RunPick(350, 30, [](ScriptHost& host, EmuTime t) { host.MoveTo(t + 5ms, 350, 36).Buttons(t + 10ms, 1); });
  EXPECT_FALSE(below.returned);
  EXPECT_EQ(below.pick.PickedColour, 1);
}

// Keys waiting and the button held on colour 1 when the pick begins: its first pass sees both.
void KeysAndAClick(Machine& m, std::initializer_list<uint8_t> characters) {
  for (const uint8_t c : characters) m.HostKeyTyped(Key{c, 0});
  m.HostMouseMoved(350, 30);
  m.HostMouseButtons(1);
}

TEST(PickColour, EscapeWinsOverAClickInTheSamePass) {
  const PickOutcome outcome = RunPick(350, 30, [](ScriptHost&, EmuTime) {}, [](Machine& m) { KeysAndAClick(m, {27}); });
  ASSERT_TRUE(outcome.returned);
  EXPECT_EQ(outcome.pick.AbandonFlag, 1);
  EXPECT_EQ(outcome.pick.PickedColour, 0);
  EXPECT_FALSE(outcome.parked.has_value());
}

TEST(PickColour, ReadsOneKeyAPassAndDropsAllButEscape) {
  // The first pass reads 'a' and the click picks, so 'b' and Escape are still waiting.
  const PickOutcome picked =
      RunPick(350, 30, [](ScriptHost&, EmuTime) {}, [](Machine& m) { KeysAndAClick(m, {'a', 'b', 27}); });
  ASSERT_TRUE(picked.returned);
  EXPECT_EQ(picked.pick.PickedColour, 1);
  EXPECT_EQ(picked.pick.AbandonFlag, 0);
  EXPECT_EQ(picked.keys_left, 2u);
  // Without a click the keys are read and dropped one a pass until Escape ends the pick.
  const PickOutcome abandoned = RunPick(20, 100, [](ScriptHost& host, EmuTime t) {
    host.Type(t + 5ms, Key{'a', 0x1E}).Type(t + 5ms, Key{'b', 0x30}).Type(t + 5ms, Key{27, 0x01});
  });
  ASSERT_TRUE(abandoned.returned);
  EXPECT_EQ(abandoned.pick.AbandonFlag, 1);
  EXPECT_EQ(abandoned.keys_left, 0u);
}

}  // namespace
}  // namespace hexavarion
