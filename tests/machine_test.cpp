// The machine's own devices: the bus, the DAC, the default palette, the keyboard buffer,
// the file lookup and the clock's service points.
#include <gtest/gtest.h>

#include <array>

#include <filesystem>

#include "host/script/script_host.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

TEST(IoBus, UndecodedPortsReadFFAndIgnoreWrites) {
  ScriptHost host;
  Machine m(host, {});
  m.Out8(0x240 + 0x0C, 0x12);
  EXPECT_EQ(m.In8(0x240 + 0x0C), 0xFF);
  EXPECT_EQ(m.In8(0x3FF), 0xFF);
}

TEST(Vga, DacTakesThreeComponentsAnEntryAndKeepsSixBits) {
  ScriptHost host;
  Machine m(host, {});
  m.Out8(0x3C8, 254);
  for (const uint8_t value : {1, 2, 3, 0x44, 0x45, 0xFF}) m.Out8(0x3C9, value);  // 254, then 255
  EXPECT_EQ(m.Video().Colours()[254], (Rgb6{1, 2, 3}));
  EXPECT_EQ(m.Video().Colours()[255], (Rgb6{4, 5, 63}));
  m.Out8(0x3C7, 254);
  EXPECT_EQ(m.In8(0x3C9), 1);
  EXPECT_EQ(m.In8(0x3C9), 2);
}

TEST(Vga, Mode13LoadsTheDefaultPaletteAndClearsItsMemory) {
  ScriptHost host;
  Machine m(host, {});
  m.Screen()[65535] = 7;
  m.SetDisplayMode(DisplayMode::Graphics320x200);
  EXPECT_EQ(m.Screen()[65535], 0);
  const Palette& colours = m.Video().Colours();
  EXPECT_EQ(colours[1], (Rgb6{0, 0, 42}));    // blue
  EXPECT_EQ(colours[6], (Rgb6{42, 21, 0}));   // brown
  EXPECT_EQ(colours[15], (Rgb6{63, 63, 63}));
  EXPECT_EQ(colours[16], (Rgb6{0, 0, 0}));    // greys run from black ...
  EXPECT_EQ(colours[31], (Rgb6{63, 63, 63}));  // ... to white
  EXPECT_EQ(colours[32], (Rgb6{0, 0, 63}));   // the first hue ring starts at blue,
  EXPECT_EQ(colours[36], (Rgb6{63, 0, 63}));  // magenta,
  EXPECT_EQ(colours[40], (Rgb6{63, 0, 0}));   // red,
  EXPECT_EQ(colours[44], (Rgb6{63, 63, 0}));  // yellow,
  EXPECT_EQ(colours[48], (Rgb6{0, 63, 0}));   // green,
  EXPECT_EQ(colours[52], (Rgb6{0, 63, 63}));  // cyan
  EXPECT_EQ(colours[55], (Rgb6{0, 16, 63}));
  EXPECT_EQ(colours[104], (Rgb6{0, 0, 28}));  // the medium ring
  EXPECT_EQ(colours[176], (Rgb6{0, 0, 16}));  // the dim ring
  EXPECT_EQ(colours[248], (Rgb6{0, 0, 0}));
  EXPECT_EQ(m.Video().TextColumns(), 40);
}

TEST(Vga, EachBiosModeHasItsOwnTextGrid) {
  struct Case {
    DisplayMode mode;
    int columns;
    bool text;
  };
  constexpr std::array<Case, 4> kCases = {{
      {DisplayMode::Text40x25, 40, true},
      {DisplayMode::Text80x25, 80, true},
      {DisplayMode::Mono640x200, 80, false},
      {DisplayMode::Graphics320x200, 40, false},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ScriptHost host;
    Machine m(host, {});
    EXPECT_EQ(m.Video().Mode(), DisplayMode::Text80x25);  // as DOS starts a program
    m.SetDisplayMode(DisplayMode::Graphics320x200);
    m.SetDisplayMode(c.mode);
    EXPECT_EQ(m.Video().TextColumns(), c.columns);
    EXPECT_EQ(m.Video().IsText(), c.text);
  }
}

TEST(Keyboard, HoldsFifteenKeysInOrderAndLosesTheRest) {
  Keyboard keys;
  for (uint8_t i = 0; i < 20; ++i) keys.Type(Key{static_cast<uint8_t>('a' + i), 0});
  EXPECT_EQ(keys.Waiting(), 15u);
  for (uint8_t i = 0; i < 15; ++i) EXPECT_EQ(keys.Take()->character, 'a' + i);
  EXPECT_FALSE(keys.Take().has_value());
}

TEST(Files, NamesMatchWithoutRegardToCaseFirstFolderFirst) {
  const TempFolder root("hexavarion_files_test");
  std::filesystem::create_directories(root / "here");
  std::filesystem::create_directories(root / "data");
  root.Write("data/zerlin.pal", "data");
  root.Write("data/board.pal", "board");
  root.Write("here/ZERLIN.PAL", "here");
  const FileLookup lookup({root / "here", root / "data"});
  EXPECT_EQ(lookup.Find("Zerlin.pal"), root / "here" / "ZERLIN.PAL");
  EXPECT_EQ(lookup.Find("BOARD.PAL"), root / "data" / "board.pal");
  EXPECT_FALSE(lookup.Find("missing.wav"));
  EXPECT_FALSE(lookup.Find("../data/board.pal"));  // asset names are bare names
}

TEST(Clock, ServicePointsComeEachMillisecondAndTheCloseButtonEndsTheProgram) {
  ScriptHost host;
  int syncs = 0;
  host.At(std::chrono::milliseconds(3), [&](Machine&) { ++syncs; });
  host.Close(std::chrono::milliseconds(10));
  Machine m(host, {});
  m.Spin(2000);  // 3 ms of counting at 1.5 us an iteration
  EXPECT_EQ(syncs, 1);
  try {
    m.Spin(1'000'000);
    FAIL() << "the close button did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(m.Now(), std::chrono::milliseconds(10));  // at the service point, not the loop's end
  }
}

}  // namespace
}  // namespace hexavarion
