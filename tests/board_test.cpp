// The board as the game draws it, on a small hand-made picture. Every place is the literal
// coordinate of the board's rules, not the game's own tables.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "match/board.h"
#include "runtime_fixture.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

// A picture in screen coordinates, written as the game's files: the palette's 256 records
// (all 10, 20, 30) and the image stored one byte to the left, as the game loads it back.
class BoardFiles {
 public:
  // A folder for each test, as ctest runs them side by side.
  BoardFiles()
      : folder_(std::string("hexavarion_board_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void Box(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) screen_[static_cast<size_t>(320 * y + x)] = colour;
    }
  }

  std::filesystem::path Write() {
    std::ofstream palette(folder_ / "board.pal", std::ios::binary);
    for (int i = 0; i < 256; ++i) palette << " 10 20  30\r\n";
    std::ofstream image(folder_ / "board.bsv", std::ios::binary);
    const std::array<char, 7> header = {'\xFD', 0, 0, 0, 0, '\x00', '\xFA'};  // 64000 bytes
    image.write(header.data(), header.size());
    image.write(reinterpret_cast<const char*>(screen_.data() + 1), 64000);
    return folder_;
  }

 private:
  TempFolder folder_;
  std::vector<uint8_t> screen_ = std::vector<uint8_t>(64001, 0);
};

constexpr std::array<int, 8> kGuessRowY = {19, 39, 60, 82, 102, 123, 147, 169};

struct Board {
  explicit Board(BoardFiles& files) : t(MachineOptions{true, {files.Write()}}) { PrepareBoard(t.p); }
  TestMachine t;
};

// Colour c's peg on the bar: x 169 + 17(c - 1) to + 11, y 23 to 35, filled with colour 100 + c.
BoardFiles PegsOnTheBar() {
  BoardFiles files;
  for (int c = 1; c <= 8; ++c) files.Box(169 + 17 * (c - 1), 23, 169 + 17 * (c - 1) + 11, 35, static_cast<uint8_t>(100 + c));
  return files;
}

TEST(PrepareBoard, RecoloursFifteenInsideButNotOnRowZeroOrColumnZero) {
  BoardFiles files = PegsOnTheBar();
  files.Box(5, 0, 5, 0, 15);      // row 0
  files.Box(0, 50, 0, 50, 15);    // column 0
  files.Box(100, 100, 101, 100, 15);
  files.Box(319, 199, 319, 199, 15);  // the last pixel examined
  files.Box(175, 29, 175, 29, 15);    // inside colour 1's peg: captured after the recolouring
  Board b(files);
  EXPECT_EQ(b.t.Pixel(5, 0), 15);
  EXPECT_EQ(b.t.Pixel(0, 50), 15);
  EXPECT_EQ(b.t.Pixel(100, 100), 250);
  EXPECT_EQ(b.t.Pixel(101, 100), 250);
  EXPECT_EQ(b.t.Pixel(319, 199), 250);
  const Palette& dac = b.t.machine.Video().Colours();
  EXPECT_EQ(dac[250], (Rgb6{2, 0, 20}));
  EXPECT_EQ(dac[15], (Rgb6{63, 63, 63}));
  EXPECT_EQ(dac[14], (Rgb6{10, 20, 30}));  // the file's
  // Colour 1 drawn into the first guess slot (22, 19) shows the recoloured pixel at +6, +6.
  DrawPeg(b.t.p, 1, 1, 1);
  EXPECT_EQ(b.t.Pixel(22 + 6, 19 + 6), 250);
  EXPECT_EQ(b.t.Pixel(22, 19), 101);
}

TEST(PrepareBoard, CapturesTheCoverThenClearsItsCorner) {
  BoardFiles files;
  files.Box(310, 1, 319, 12, 7);
  files.Box(0, 2, 0, 13, 9);  // read as the cover's eleventh column
  Board b(files);
  for (int y = 1; y <= 12; ++y) {
    for (int x = 310; x <= 319; ++x) ASSERT_EQ(b.t.Pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(b.t.Pixel(309, 1), 0);
  EXPECT_EQ(b.t.Pixel(0, 2), 9);  // past the edge: not cleared
  // The cover in the covers' row, slot 1 at (193, 127): 11 by 12, its last column the 9s.
  DrawPeg(b.t.p, 0, 0, 1);
  EXPECT_EQ(b.t.Pixel(193, 127), 7);
  EXPECT_EQ(b.t.Pixel(202, 138), 7);
  EXPECT_EQ(b.t.Pixel(203, 127), 9);
  EXPECT_EQ(b.t.Pixel(204, 127), 0);
  EXPECT_EQ(b.t.Pixel(193, 139), 0);
}

TEST(DrawPeg, PutsEachRowsSlotsWhereTheBoardHasThem) {
  BoardFiles files = PegsOnTheBar();
  Board b(files);
  struct Case {
    const char* row;
    int index;
    std::array<int, 4> x;
    int y;
  };
  std::vector<Case> cases = {{"covers", 0, {193, 219, 245, 273}, 127}, {"reveal", 9, {190, 216, 242, 270}, 127}};
  for (int turn = 1; turn <= 8; ++turn) cases.push_back({"guess", turn, {22, 48, 74, 102}, kGuessRowY[turn - 1]});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.index));
    for (int position = 1; position <= 4; ++position) {
      const int colour = position + 2;
      const int x = c.x[position - 1];
      DrawPeg(b.t.p, static_cast<int16_t>(colour), static_cast<int16_t>(c.index), static_cast<int16_t>(position));
      EXPECT_EQ(b.t.Pixel(x, c.y), 100 + colour);
      EXPECT_EQ(b.t.Pixel(x + 11, c.y + 12), 100 + colour);
      EXPECT_EQ(b.t.Pixel(x - 1, c.y), 0);
      EXPECT_EQ(b.t.Pixel(x + 12, c.y + 12), 0);
      EXPECT_EQ(b.t.Pixel(x, c.y + 13), 0);
      DrawPeg(b.t.p, static_cast<int16_t>(colour), static_cast<int16_t>(c.index), static_cast<int16_t>(position));
      EXPECT_EQ(b.t.Pixel(x, c.y), 0);  // the second time rubs it out
    }
  }
}

TEST(DrawPin, FillsTheFourByFourBoxOfEachPin) {
  BoardFiles files;
  Board b(files);
  constexpr std::array<std::array<int, 2>, 8> kPinY = {
      {{20, 27}, {40, 47}, {61, 68}, {81, 88}, {104, 111}, {124, 131}, {149, 156}, {170, 177}}};
  for (int turn = 1; turn <= 8; ++turn) {
    for (int pin = 1; pin <= 4; ++pin) {
      SCOPED_TRACE("turn " + std::to_string(turn) + " pin " + std::to_string(pin));
      const int kind = pin == 4 ? 1 : 2;
      DrawPin(b.t.p, static_cast<int16_t>(kind), static_cast<int16_t>(turn), static_cast<int16_t>(pin));
      const int x = pin <= 2 ? 143 : 150;
      const int y = kPinY[turn - 1][pin % 2 == 1 ? 0 : 1];
      const int colour = kind == 1 ? 69 : 219;
      EXPECT_EQ(b.t.Pixel(x, y), colour);
      EXPECT_EQ(b.t.Pixel(x + 3, y + 3), colour);
      EXPECT_EQ(b.t.Pixel(x + 4, y), 0);
      EXPECT_EQ(b.t.Pixel(x, y + 4), 0);
    }
  }
}

TEST(OpenCovers, ClearsSevenByTenInsideEachCover) {
  BoardFiles files;
  files.Box(185, 125, 290, 145, 3);
  Board b(files);
  OpenCovers(b.t.p);
  for (const int x : {193, 219, 245, 273}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(b.t.Pixel(x, 129), 0);
    EXPECT_EQ(b.t.Pixel(x + 6, 138), 0);
    EXPECT_EQ(b.t.Pixel(x - 1, 129), 3);
    EXPECT_EQ(b.t.Pixel(x + 7, 129), 3);
    EXPECT_EQ(b.t.Pixel(x, 128), 3);
    EXPECT_EQ(b.t.Pixel(x, 139), 3);
  }
}

}  // namespace
}  // namespace hexavarion
