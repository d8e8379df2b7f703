// The game's mouse services: the gateway's thunk and the six wrappers, on an emulated machine.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "host/script/script_host.h"
#include "machine/machine.h"
#include "mouse/mouse.h"
#include "program/program.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

struct Status {
  int16_t left = 0;
  int16_t right = 0;
  int16_t x = 0;
  int16_t y = 0;
  friend bool operator==(const Status&, const Status&) = default;
};

Status Poll(Program& p) {
  Status s;
  MouseStatus(p, s.left, s.right, s.x, s.y);
  return s;
}

// A machine with a mouse, the thunk built and the driver reset, as the start-up leaves them.
class MouseServices : public testing::Test {
 protected:
  MouseServices() {
    BuildMouseThunk(p);
    MouseInit(p);
  }

  ScriptHost host;
  Machine machine{host, {}};
  Program p{machine};
};

TEST(MouseThunk, HoldsTheFiftySevenBytesOfItsTable) {
  constexpr std::array<uint8_t, 57> kThunk = {
      0x55, 0x89, 0xE5,                    // save the frame register, point it at the arguments
      0x8B, 0x5E, 0x0C, 0x8B, 0x07, 0x50,  // push the first argument's value
      0x8B, 0x5E, 0x0A, 0x8B, 0x07, 0x50,  // push the second argument's value
      0x8B, 0x5E, 0x08, 0x8B, 0x0F,        // CX := third
      0x8B, 0x5E, 0x06, 0x8B, 0x17,        // DX := fourth
      0x5B, 0x58,                          // pop BX, pop AX
      0x1E, 0x07,                          // ES := DS
      0xCD, 0x33,                          // INT 33h
      0x53, 0x8B, 0x5E, 0x0C, 0x89, 0x07,  // push BX; first := AX
      0x58, 0x8B, 0x5E, 0x0A, 0x89, 0x07,  // second := the pushed BX
      0x8B, 0x5E, 0x08, 0x89, 0x0F,        // third := CX
      0x8B, 0x5E, 0x06, 0x89, 0x17,        // fourth := DX
      0x5D, 0xCA, 0x08, 0x00,              // restore the frame register; RETF 8
  };
  ScriptHost host;
  Machine machine(host, {});
  Program p(machine);
  BuildMouseThunk(p);
  ASSERT_EQ(p.mouse.MouseThunk.size(), kThunk.size());
  for (size_t i = 0; i < kThunk.size(); ++i) {
    EXPECT_EQ(static_cast<uint8_t>(p.mouse.MouseThunk[i]), kThunk[i]) << "byte " << i;
  }
  const std::string first = p.mouse.MouseThunk;
  BuildMouseThunk(p);  // the table is read from its start again
  EXPECT_EQ(p.mouse.MouseThunk, first);
}

TEST(MouseThunk, TableIsFourLinesOf16_16_16And9ItemsEachStartingWithABlank) {
  constexpr std::array<size_t, 4> kItems = {16, 16, 16, 9};
  for (size_t line = 0; line < kMouseThunkTable.size(); ++line) {
    const std::string_view text = kMouseThunkTable[line];
    EXPECT_EQ(text.front(), ' ') << "line " << line;
    EXPECT_EQ(static_cast<size_t>(std::ranges::count(text, ',')) + 1, kItems[line]) << "line " << line;
  }
}

TEST(MouseInitWrapper, GivesMinusOneWithAMouseZeroWithout) {
  ScriptHost host;
  Machine with_mouse(host, MachineOptions{true, {}});
  Program p(with_mouse);
  BuildMouseThunk(p);
  MouseShow(p);
  EXPECT_EQ(MouseInit(p), -1);
  EXPECT_FALSE(with_mouse.Pointer().visible);

  Machine without_mouse(host, MachineOptions{false, {}});
  Program q(without_mouse);
  BuildMouseThunk(q);
  EXPECT_EQ(MouseInit(q), 0);
}

TEST_F(MouseServices, ShowAndHideFollowTheDriversCounter) {
  EXPECT_FALSE(machine.Pointer().visible);
  MouseShow(p);
  EXPECT_TRUE(machine.Pointer().visible);
  MouseShow(p);
  EXPECT_TRUE(machine.Pointer().visible);
  MouseHide(p);
  EXPECT_FALSE(machine.Pointer().visible);
  MouseHide(p);
  MouseShow(p);
  EXPECT_FALSE(machine.Pointer().visible);
  MouseShow(p);
  EXPECT_TRUE(machine.Pointer().visible);
}

TEST_F(MouseServices, RangeConfinesTheUsersPointerAndPuts) {
  MouseRange(p, 0, 0, 638, 200);
  machine.HostMouseMoved(5000, 5000);
  EXPECT_EQ(Poll(p), (Status{0, 0, 638, 200}));
  machine.HostMouseMoved(-40, -40);
  EXPECT_EQ(Poll(p), (Status{0, 0, 0, 0}));
  MouseRange(p, 100, 20, 300, 50);  // left, top, right, bottom
  EXPECT_EQ(Poll(p), (Status{0, 0, 100, 20}));
  MousePut(p, 639, 199);
  EXPECT_EQ(Poll(p), (Status{0, 0, 300, 50}));
}

TEST_F(MouseServices, PutThenStatusWithoutMovement) {
  MousePut(p, 412, 140);
  EXPECT_EQ(Poll(p), (Status{0, 0, 412, 140}));
  EXPECT_EQ(Poll(p), (Status{0, 0, 412, 140}));
}

TEST_F(MouseServices, StatusFlagsOnlyLeftAndRight) {
  machine.HostMouseMoved(10, 20);
  // host button mask (bit 0 left, 1 right, 2 middle) -> left, right
  constexpr struct {
    uint8_t mask;
    int16_t left;
    int16_t right;
  } kCases[] = {{0, 0, 0}, {1, -1, 0}, {2, 0, -1}, {3, -1, -1}, {4, 0, 0}, {5, -1, 0}, {6, 0, -1}, {7, -1, -1}};
  int table_row = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    machine.HostMouseButtons(c.mask);
    for (int poll = 0; poll < 2; ++poll) {
      EXPECT_EQ(Poll(p), (Status{c.left, c.right, 10, 20})) << "mask " << int{c.mask} << " poll " << poll;
    }
  }
}

TEST_F(MouseServices, GatewayWithFunction3IgnoresWhatBxCxDxHeld) {
  MousePut(p, 412, 140);
  machine.HostMouseButtons(0x05);  // left and middle
  int16_t ax = 3;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
  MouseDriver(p, ax, bx, cx, dx);
  EXPECT_EQ((std::array{ax, bx, cx, dx}), (std::array<int16_t, 4>{3, 5, 412, 140}));
  ax = 3;
  bx = -1;
  cx = -32768;
  dx = 0x1234;
  MouseDriver(p, ax, bx, cx, dx);
  EXPECT_EQ((std::array{ax, bx, cx, dx}), (std::array<int16_t, 4>{3, 5, 412, 140}));
}

TEST_F(MouseServices, GatewayGivesTheResetsRegistersBack) {
  int16_t ax = 0;
  int16_t bx = 0;
  int16_t cx = 7;
  int16_t dx = 8;
  MouseDriver(p, ax, bx, cx, dx);
  EXPECT_EQ((std::array{ax, bx, cx, dx}), (std::array<int16_t, 4>{-1, 3, 7, 8}));
}

// The user's pointer and buttons as a scripted timeline, and the game polling without pause:
// each poll costs one driver call of emulated time and sees exactly what was due by then.
TEST(MouseReplay, PollsSeeTheTimelineAtItsTimes) {
  struct Change {
    EmuTime at;
    Status now;  // what a poll reads from then on
  };
  const std::vector<Change> changes = {
      {0ms, {0, 0, 320, 100}},     // the reset centres the pointer
      {5ms, {0, 0, 100, 50}},      // moved
      {10ms, {-1, 0, 100, 50}},    // left pressed
      {12ms, {-1, -1, 100, 50}},   // and right
      {15ms, {0, 0, 100, 50}},     // both released
      {20ms, {-1, 0, 638, 200}},   // a click beyond the ranges, brought inside
      {24ms, {0, 0, 638, 200}},    // its release
      {30ms, {0, 0, 412, 7}},      // moved
      {32ms, {0, 0, 412, 7}},      // the middle button changes no flag
  };
  ScriptHost host;
  host.MoveTo(5ms, 100, 50)
      .Buttons(10ms, 0x01)
      .Buttons(12ms, 0x03)
      .Buttons(15ms, 0x00)
      .Click(20ms, 700, 300, 4ms)
      .MoveTo(30ms, 412, 7)
      .Buttons(32ms, 0x04);
  Machine machine(host, {});
  Program p(machine);
  BuildMouseThunk(p);
  MouseInit(p);
  MouseRange(p, 0, 0, 638, 200);
  MouseShow(p);

  const EmuTime start = machine.Now();
  int polls = 0;
  while (machine.Now() < 40ms) {
    const Status seen = Poll(p);
    ++polls;
    const EmuTime at = machine.Now();
    const auto due = std::ranges::find_if(changes.rbegin(), changes.rend(), [at](const Change& c) { return c.at <= at; });
    ASSERT_NE(due, changes.rend());
    ASSERT_EQ(seen, due->now) << "poll at " << at.count() << " ns";
  }
  EXPECT_EQ(polls, static_cast<int>((40ms - start + 159us) / 160us));  // 160 us a driver call

  MousePut(p, 200, 120);
  MousePut(p, 1000, -5);
  const std::vector<PointerState> moves = {{true, 200, 120}, {true, 638, 0}};
  EXPECT_EQ(host.PointerMoves(), moves);
}

}  // namespace
}  // namespace hexavarion
