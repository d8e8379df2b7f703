// The screen services: pixels and boxes at the screen's edges, sprites, palette entries,
// text output, the keyboard, the random numbers and the display modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "machine/font8x8.h"
#include "runtime/keyboard.h"
#include "runtime/random_numbers.h"
#include "runtime/screen.h"
#include "runtime/sprites.h"
#include "runtime/text_output.h"
#include "runtime_fixture.h"

namespace hexavarion {
namespace {

constexpr int kIllegalFunctionCall = 5;

// Fills the whole 64 KiB with a pattern in which neighbouring bytes differ.
void FillPattern(Machine& m) {
  for (size_t i = 0; i < m.Screen().size(); ++i) m.Screen()[i] = static_cast<uint8_t>(i * 7 + i / 256);
}

// True when the 8 x 8 cell at text (row, column) shows `character` in `colour` on entry 0.
bool CellShows(TestMachine& t, int row, int column, char character, uint8_t colour) {
  const Glyph& glyph = kFont8x8[static_cast<uint8_t>(character)];
  for (int line = 0; line < 8; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = (glyph[static_cast<size_t>(line)] & (0x80 >> bit)) != 0;
      if (t.Pixel(8 * (column - 1) + bit, 8 * (row - 1) + line) != (set ? colour : 0)) return false;
    }
  }
  return true;
}

TEST(ReadPixel, AnswersMinusOneOffTheScreenComparedAsSignedNumbers) {
  TestMachine t;
  FillPattern(t.machine);
  struct Case { int16_t x, y, expected; };
  const std::array cases = {
      Case{320, 5, -1}, Case{5, 200, -1}, Case{-1, 0, -1}, Case{0, -1, -1},
      Case{319, 199, t.Pixel(319, 199)},  // the last shown byte, 63999
      Case{0, 0, t.Pixel(0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPixel(t.p, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(PlotPixel, SetsOnScreenPixelsAndIgnoresOthers) {
  TestMachine t;
  PlotPixel(t.p, 319, 199, 9);
  EXPECT_EQ(t.Pixel(319, 199), 9);
  const std::vector<uint8_t> before(t.machine.Screen().begin(), t.machine.Screen().end());
  for (const auto& [x, y] : std::array<std::pair<int16_t, int16_t>, 4>{{{320, 0}, {-1, 1}, {0, 200}, {0, -1}}}) {
    PlotPixel(t.p, x, y, 9);
  }
  EXPECT_TRUE(std::ranges::equal(t.machine.Screen(), before));  // not even bytes 64000 and up
}

TEST(FillBox, ClampsToTheScreenAndSortsItsCorners) {
  TestMachine t;
  FillPattern(t.machine);
  const std::vector<uint8_t> before(t.machine.Screen().begin(), t.machine.Screen().end());
  FillBox(t.p, 320, 12, 310, 1, 0);  // corners in the other order, reaching past x = 319
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 310 && y >= 1 && y <= 12;
      EXPECT_EQ(t.Pixel(x, y), inside ? 0 : before[static_cast<size_t>(320 * y + x)]) << x << "," << y;
    }
  }
  EXPECT_NE(t.Pixel(0, 2), 0);  // no spill into the next row
}

TEST(FillBox, DrawsNothingWhenWhollyOffTheScreen) {
  TestMachine t;
  FillPattern(t.machine);
  const std::vector<uint8_t> before(t.machine.Screen().begin(), t.machine.Screen().end());
  FillBox(t.p, 320, 0, 400, 10, 0);
  FillBox(t.p, -10, -10, -1, 50, 0);
  FillBox(t.p, 0, 200, 319, 250, 0);
  EXPECT_TRUE(std::ranges::equal(t.machine.Screen(), before));
  FillBox(t.p, -5, -5, 2, 0, 3);  // partly on: clamped to (0,0)-(2,0)
  EXPECT_EQ(t.Pixel(2, 0), 3);
  EXPECT_EQ(t.Pixel(3, 0), before[3]);
  EXPECT_EQ(t.Pixel(0, 1), before[320]);
}

TEST(CaptureSprite, ReadsOnPastTheRightEdgeIntoTheNextRow) {
  TestMachine t;
  FillPattern(t.machine);
  std::array<int16_t, 501> sprite{};
  CaptureSprite(t.p, 320, 12, 310, 1, sprite);
  EXPECT_EQ(sprite[0], 88);  // 11 pixels wide, in bits
  EXPECT_EQ(sprite[1], 12);
  auto byte = [&](size_t i) { return static_cast<uint8_t>(static_cast<uint16_t>(sprite[2 + i / 2]) >> (8 * (i % 2))); };
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 11; ++column) {
      EXPECT_EQ(byte(static_cast<size_t>(11 * row + column)), t.machine.Screen()[static_cast<size_t>(320 * (1 + row) + 310 + column)]);
    }
  }
  EXPECT_EQ(byte(10), t.Pixel(0, 2));  // column 11 of row 0
  EXPECT_EQ(static_cast<uint16_t>(sprite[2]), t.Pixel(310, 1) | (t.Pixel(311, 1) << 8));  // first byte low
}

TEST(CaptureSprite, RefusesABufferSmallerThanTheRectangle) {
  TestMachine t;
  std::array<int16_t, 68> exact{};  // 4 + 11 x 12 = 136 bytes
  CaptureSprite(t.p, 310, 1, 320, 12, exact);
  EXPECT_EQ(exact[0], 88);
  std::array<int16_t, 67> small{};
  EXPECT_EQ(t.EndOf([&] { CaptureSprite(t.p, 310, 1, 320, 12, small); }).status, kIllegalFunctionCall);
}

TEST(XorSprite, TwiceAtTheSamePlaceRestoresTheScreen) {
  TestMachine t;
  FillPattern(t.machine);
  std::array<int16_t, 501> sprite{};
  CaptureSprite(t.p, 0, 0, 20, 14, sprite);
  const std::vector<uint8_t> before(t.machine.Screen().begin(), t.machine.Screen().end());
  XorSprite(t.p, 100, 50, sprite);
  EXPECT_EQ(t.Pixel(100, 50), before[320 * 50 + 100] ^ before[0]);
  EXPECT_EQ(t.Pixel(120, 64), before[320 * 64 + 120] ^ before[320 * 14 + 20]);
  XorSprite(t.p, 100, 50, sprite);
  EXPECT_TRUE(std::ranges::equal(t.machine.Screen(), before));

  const std::array<int16_t, 2 + 50> zeros = {10 * 8, 10};  // a 10 x 10 sprite of index 0
  XorSprite(t.p, 310, 190, zeros);                        // lower-right corner (319, 199)
  EXPECT_TRUE(std::ranges::equal(t.machine.Screen(), before));
}

TEST(XorSprite, RefusesALowerRightCornerOffTheScreen) {
  struct Case { int16_t x, y; };
  for (const Case c : {Case{311, 190}, Case{310, 191}, Case{-20, 0}}) {
    TestMachine t;
    const std::array<int16_t, 2 + 50> sprite = {10 * 8, 10};
    EXPECT_EQ(t.EndOf([&] { XorSprite(t.p, c.x, c.y, sprite); }).status, kIllegalFunctionCall) << c.x << "," << c.y;
  }
}

TEST(SetPal, PacksTheComponentsIntoTheDacEntry) {
  TestMachine t;
  SetPal(t.p, 15, 63, 63, 63);
  SetPal(t.p, 250, 2, 0, 20);
  SetPal(t.p, 1, 1, 1, 63);
  SetPaletteEntry(t.p, 256 + 7, 3 * 65536 + 2 * 256 + 1);  // only the index's low 8 bits count
  const Palette& dac = t.machine.Video().Colours();
  EXPECT_EQ(dac[15], (Rgb6{63, 63, 63}));
  EXPECT_EQ(dac[250], (Rgb6{2, 0, 20}));
  EXPECT_EQ(dac[1], (Rgb6{1, 1, 63}));
  EXPECT_EQ(dac[7], (Rgb6{1, 2, 3}));
}

TEST(SetPal, RefusesAComponentAbove63) {
  struct Case { int16_t red, green, blue; };
  // Green 128 makes 256 x 128 = 32768, which wraps to -32768 in 16 bits and sign-extends
  // into the blue bits; red 255 with green 255 gives -1, every bit set.
  for (const Case c : {Case{64, 0, 0}, Case{0, 64, 0}, Case{0, 0, 64}, Case{0, 128, 0}, Case{255, 255, 0}}) {
    TestMachine t;
    const ProgramEnd end = t.EndOf([&] { SetPal(t.p, 3, c.red, c.green, c.blue); });
    EXPECT_EQ(end.status, kIllegalFunctionCall) << c.red << "," << c.green << "," << c.blue;
    EXPECT_EQ(t.machine.Video().Colours()[3], DefaultPalette()[3]);
  }
}

TEST(PrintText, DrawsWholeCellsInsideTheTextGrid) {
  TestMachine t;
  std::ranges::fill(t.machine.Screen(), uint8_t{99});
  LocateText(t.p, 18, 15);
  SetTextColour(t.p, 250);
  PrintText(t.p, "START", LineBreak::No);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 112 && x <= 151 && y >= 136 && y <= 143;
      if (!inside) {
        EXPECT_EQ(t.Pixel(x, y), 99) << x << "," << y;
      }
    }
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(CellShows(t, 18, 15 + i, "START"[i], 250)) << i;
  PrintText(t.p, "!", LineBreak::No);  // the cursor moved on to column 20
  EXPECT_TRUE(CellShows(t, 18, 20, '!', 250));
}

TEST(PrintText, ALineBreakGoesToColumnOneOfTheNextRow) {
  TestMachine t;
  LocateText(t.p, 22, 15);
  PrintText(t.p, "EXIT", LineBreak::Yes);
  LocateText(t.p, std::nullopt, 5);  // the column alone keeps row 23
  PrintText(t.p, "A", LineBreak::No);
  EXPECT_TRUE(CellShows(t, 23, 5, 'A', 15));
  PrintText(t.p, "", LineBreak::Yes);  // an empty text only moves the cursor
  PrintText(t.p, "B", LineBreak::No);
  EXPECT_TRUE(CellShows(t, 24, 1, 'B', 15));
}

TEST(PrintText, WrapsBeforeATextThatDoesNotFitAndAfterColumn40) {
  TestMachine t;
  LocateText(t.p, 3, 38);
  PrintText(t.p, "ABCD", LineBreak::No);  // 4 characters, room for 3: starts on row 4
  EXPECT_TRUE(CellShows(t, 4, 1, 'A', 15));
  EXPECT_TRUE(CellShows(t, 3, 38, ' ', 0));
  LocateText(t.p, 3, 38);
  PrintText(t.p, "XYZ", LineBreak::No);  // fits exactly
  EXPECT_TRUE(CellShows(t, 3, 40, 'Z', 15));
  LocateText(t.p, 6, 1);
  const std::string long_text(42, 'M');  // at column 1 it starts at once and runs on
  PrintText(t.p, long_text, LineBreak::No);
  EXPECT_TRUE(CellShows(t, 6, 40, 'M', 15));
  EXPECT_TRUE(CellShows(t, 7, 2, 'M', 15));
  PrintText(t.p, "Q", LineBreak::No);
  EXPECT_TRUE(CellShows(t, 7, 3, 'Q', 15));
}

TEST(PrintText, ALineBreakOnRow25ScrollsTheScreenUpOneTextRow) {
  TestMachine t;
  LocateText(t.p, 1, 1);
  PrintText(t.p, "T", LineBreak::No);
  LocateText(t.p, 2, 1);
  PrintText(t.p, "U", LineBreak::No);
  LocateText(t.p, 25, 1);
  PrintText(t.p, "Z", LineBreak::Yes);
  EXPECT_TRUE(CellShows(t, 1, 1, 'U', 15));
  EXPECT_TRUE(CellShows(t, 24, 1, 'Z', 15));
  // The bottom text row (pixel rows 192 to 199), where the Z was, is blank.
  for (int y = 192; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(t.Pixel(x, y), 0) << x << "," << y;
  }
  PrintText(t.p, "Y", LineBreak::No);  // the cursor stays on the bottom row
  EXPECT_TRUE(CellShows(t, 25, 1, 'Y', 15));
}

TEST(LocateText, RefusesRowsAndColumnsOutsideTheGrid) {
  struct Case { std::optional<int16_t> row, column; };
  for (const Case c : {Case{0, 1}, Case{26, 1}, Case{1, 0}, Case{1, 41}, Case{std::nullopt, 41}, Case{26, std::nullopt}}) {
    TestMachine t;
    EXPECT_EQ(t.EndOf([&] { LocateText(t.p, c.row, c.column); }).status, kIllegalFunctionCall);
  }
}

TEST(ReadKey, GivesOneWaitingKeyWithoutWaiting) {
  TestMachine t;
  EXPECT_EQ(ReadKey(t.machine), "");
  t.machine.HostKeyTyped(Key{27, 0x01});    // Escape
  t.machine.HostKeyTyped(Key{13, 0x1C});    // Enter
  t.machine.HostKeyTyped(Key{0, 0x3B});     // F1, no character
  EXPECT_EQ(ReadKey(t.machine), "\x1B");
  EXPECT_EQ(ReadKey(t.machine), "\r");
  EXPECT_EQ(ReadKey(t.machine), std::string("\0\x3B", 2));
  EXPECT_EQ(ReadKey(t.machine), "");
}

TEST(NextRandom, StaysBelowOneAndGivesEveryColour) {
  TestMachine t;
  SeedRandom(t.p, 43200.25);
  std::set<int> colours;
  std::vector<float> first;
  for (int i = 0; i < 200000; ++i) {
    const float r = NextRandom(t.p);
    ASSERT_GE(r, 0.0F);
    ASSERT_LT(r, 1.0F);
    colours.insert(static_cast<int>(r * 8) + 1);
    if (i < 4) first.push_back(r);
  }
  EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  SeedRandom(t.p, 43200.25);  // the same seed, the same numbers
  for (const float r : first) EXPECT_EQ(NextRandom(t.p), r);
  SeedRandom(t.p, 43200.26);  // a hundredth later, others
  EXPECT_NE(NextRandom(t.p), first[0]);
}

TEST(SetScreenMode, LeavesThroughMode2ForAn80ColumnTextScreen) {
  TestMachine t;
  SetScreenMode(t.p, 2);
  SetScreenMode(t.p, 0);
  EXPECT_EQ(t.machine.Video().TextColumns(), 80);
  ClearScreen(t.p);
  LocateText(t.p, 1, 80);  // column 80 exists in this mode
  LocateText(t.p, 1, 1);
  PrintText(t.p, "Goodbye", LineBreak::Yes);
  PrintText(t.p, std::string(81, 'w'), LineBreak::No);  // wraps after column 80
  EXPECT_EQ(t.machine.TextScreen(), "Goodbye\n" + std::string(80, 'w') + "\nw\n");
  EXPECT_EQ(t.machine.Ram()[kTextMemory + 1], 0x07);  // the text mode's default colours

  TestMachine straight;
  SetScreenMode(straight.p, 0);
  EXPECT_EQ(straight.machine.Video().TextColumns(), 40);
}

TEST(SetScreenMode, TheModeInForceDoesNothingAndMode13ResetsTheText) {
  TestMachine t;
  SetTextColour(t.p, 4);
  LocateText(t.p, 10, 10);
  t.Pixel(5, 5) = 8;
  const EmuTime before = t.machine.Now();
  SetScreenMode(t.p, 13);
  EXPECT_EQ(t.machine.Now(), before);
  EXPECT_EQ(t.Pixel(5, 5), 8);
  PrintText(t.p, "a", LineBreak::No);
  EXPECT_TRUE(CellShows(t, 10, 10, 'a', 4));

  SetScreenMode(t.p, 2);
  SetScreenMode(t.p, 13);
  EXPECT_EQ(t.Pixel(5, 5), 0);
  PrintText(t.p, "b", LineBreak::No);
  EXPECT_TRUE(CellShows(t, 1, 1, 'b', 15));
  EXPECT_EQ(t.EndOf([&] { SetScreenMode(t.p, 1); }).status, kIllegalFunctionCall);
}

TEST(ClearScreen, ClearsTheShownPixelsAndHomesTheCursor) {
  TestMachine t;
  std::ranges::fill(t.machine.Screen(), uint8_t{5});
  LocateText(t.p, 12, 30);
  ClearScreen(t.p);
  EXPECT_TRUE(std::ranges::all_of(t.machine.Screen().first(64000), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(t.machine.Screen()[64000], 5);  // not shown, not cleared
  PrintText(t.p, "c", LineBreak::No);
  EXPECT_TRUE(CellShows(t, 1, 1, 'c', 15));
}

TEST(Drawing, IsAnIllegalFunctionCallOnTheTextScreen) {
  TestMachine t;
  SetScreenMode(t.p, 0);
  EXPECT_EQ(t.EndOf([&] { FillBox(t.p, 0, 0, 1, 1, 1); }).status, kIllegalFunctionCall);
}

}  // namespace
}  // namespace hexavarion
