// The mouse driver behind interrupt 33h, through its register interface and the host's
// pointer and buttons.
#include <gtest/gtest.h>

#include <string>

#include <iterator>
#include <vector>

#include "machine/int33_driver.h"

namespace hexavarion {
namespace {

MouseRegisters Call(Int33Driver& driver, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  MouseRegisters regs{ax, bx, cx, dx};
  driver.Interrupt(regs);
  return regs;
}

TEST(MouseDriverReset, InstalledAnswersFFFFThreeButtonsHiddenCentredFullScreen) {
  Int33Driver driver(true);
  driver.MoveTo(10, 20);
  Call(driver, 1);  // shown
  Call(driver, 7, 0, 100, 200);
  EXPECT_EQ(Call(driver, 0, 0x1234, 0x5678, 0x9ABC), (MouseRegisters{0xFFFF, 3, 0x5678, 0x9ABC}));
  EXPECT_EQ(driver.Pointer(), (PointerState{false, 320, 100}));
  driver.MoveTo(5000, 5000);  // the full-screen ranges are back
  EXPECT_EQ(driver.Pointer(), (PointerState{false, 639, 199}));
  driver.MoveTo(-5, -5);
  EXPECT_EQ(driver.Pointer(), (PointerState{false, 0, 0}));
}

TEST(MouseDriverReset, NotInstalledAnswersZeroAndIgnoresEverythingElse) {
  Int33Driver driver(false);
  EXPECT_EQ(Call(driver, 0, 0x1234, 0x5678, 0x9ABC), (MouseRegisters{0, 0x1234, 0x5678, 0x9ABC}));
  driver.MoveTo(100, 50);
  driver.SetButtons(0x03);
  Call(driver, 1);
  EXPECT_EQ(Call(driver, 3, 7, 8, 9), (MouseRegisters{3, 7, 8, 9}));
  EXPECT_EQ(Call(driver, 4, 0, 10, 10), (MouseRegisters{4, 0, 10, 10}));
  EXPECT_FALSE(driver.Pointer().visible);
}

TEST(Int33Driver, UnknownFunctionsLeaveTheRegisters) {
  Int33Driver driver(true);
  for (const uint16_t function : {5, 6, 9, 0x0B, 0x21, 0xFFFF}) {
    EXPECT_EQ(Call(driver, function, 0x1111, 0x2222, 0x3333), (MouseRegisters{function, 0x1111, 0x2222, 0x3333}))
        << "function " << function;
  }
}

TEST(Int33Driver, VisibilityCounterNeverGoesAboveZeroAndHidesWithoutLimit) {
  // After a reset: a sequence of shows (1), hides (2) and resets (0), and whether the
  // pointer is visible after each call.
  struct Case {
    std::vector<uint16_t> functions;
    std::vector<bool> visible_after;
  };
  const Case cases[] = {
      {{1, 1, 2}, {true, true, false}},                       // the second show stays at 0
      {{1, 2, 2, 1, 1}, {true, false, false, false, true}},   // at -2, two shows are needed
      {{2, 1, 1}, {false, false, true}},                      // the reset's -1 counts too
      {{1, 0, 1}, {true, false, true}},                       // the reset hides again
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    Int33Driver driver(true);
    Call(driver, 0);
    ASSERT_FALSE(driver.Pointer().visible);
    for (size_t i = 0; i < c.functions.size(); ++i) {
      Call(driver, c.functions[i]);
      EXPECT_EQ(driver.Pointer().visible, c.visible_after[i]) << "case " << n << ", call " << i;
    }
  }
}

TEST(MouseDriverRanges, MovesAndHostPositionsAreBroughtInside) {
  Int33Driver driver(true);
  Call(driver, 7, 0, 0, 638);
  Call(driver, 8, 0, 0, 200);
  driver.MoveTo(5000, 5000);  // the host's pointer far right and down
  EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, 0, 638, 200}));
  Call(driver, 4, 0, 0xFFF6, 700);  // put at (-10, 700)
  EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, 0, 0, 200}));
  Call(driver, 4, 0, 412, 140);
  EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, 0, 412, 140}));
}

TEST(MouseDriverRanges, ARangeSetAroundThePointerPullsItInAtOnce) {
  Int33Driver driver(true);
  driver.MoveTo(600, 190);
  Call(driver, 7, 0, 100, 300);
  EXPECT_EQ(driver.Pointer(), (PointerState{false, 300, 190}));
  Call(driver, 8, 0, 20, 50);
  EXPECT_EQ(driver.Pointer(), (PointerState{false, 300, 50}));
  Call(driver, 7, 0, 400, 500);  // the other side
  Call(driver, 8, 0, 60, 70);
  EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, 0, 400, 60}));
}

TEST(MouseDriverRanges, ARangeGivenTheWrongWayRoundIsSwapped) {
  Int33Driver driver(true);
  Call(driver, 7, 0, 300, 100);
  Call(driver, 8, 0, 50, 20);
  driver.MoveTo(0, 0);
  EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, 0, 100, 20}));
  driver.MoveTo(639, 199);
  EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, 0, 300, 50}));
}

TEST(MouseDriverStatus, ButtonsStayHeldOverPollsUntilReleased) {
  Int33Driver driver(true);
  driver.MoveTo(20, 30);
  // host mask -> BX of function 3: left 1, right 2, middle 4; higher bits are no buttons
  constexpr struct {
    uint8_t mask;
    uint16_t bx;
  } kCases[] = {{0x00, 0}, {0x01, 1}, {0x02, 2}, {0x03, 3}, {0x04, 4}, {0x07, 7}, {0xF9, 1}};
  int table_row = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    driver.SetButtons(c.mask);
    for (int poll = 0; poll < 3; ++poll) {
      EXPECT_EQ(Call(driver, 3), (MouseRegisters{3, c.bx, 20, 30})) << "mask " << int{c.mask} << " poll " << poll;
    }
  }
}

TEST(MouseDriverStatus, JunkInBxCxDxGivesTheSameAsZeros) {
  Int33Driver driver(true);
  driver.MoveTo(412, 140);
  driver.SetButtons(0x05);
  const MouseRegisters clean = Call(driver, 3);
  EXPECT_EQ(clean, (MouseRegisters{3, 5, 412, 140}));
  EXPECT_EQ(Call(driver, 3, 0xFFFF, 0x8000, 0x1234), clean);
}

}  // namespace
}  // namespace hexavarion
