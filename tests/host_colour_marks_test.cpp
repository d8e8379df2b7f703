// Colour marks: the colour bar told apart through the three simulations of colour-vision
// deficiency on a frame the game drew, the marks kept to the second set of pictures, the
// pins' shapes, and recordings that say whether a session had them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "host/game/hosted_game.h"
#include "host/session/colour_marks.h"
#include "host/session/data_folders.h"
#include "host/session/recording.h"
#include "host/session/version.h"
#include "match/board_geometry.h"
#include "replay.h"

namespace hexavarion {
namespace {

using testing::GoodSetting;
using testing::MouseFitted;
using testing::Replay;

constexpr std::array<const char*, 8> kColourNames{"red", "orange", "yellow", "green", "cyan", "blue", "magenta", "white"};

// A board in play, as the script host was shown it: two players, the code 1 2 3 4, and the
// first guess 1 3 2 5 scored with one right place and two wrong places.
RecordedFrame BoardInPlay(bool colour_marks) {
  const std::vector<std::filesystem::path> plain{HEXAVARION_DATA_DIR};
  Replay replay(GoodSetting(), MouseFitted::Yes, colour_marks ? WithColourMarks(plain) : plain);
  const board::Point third_pin = board::Pin(1, 3);
  RecordedFrame frame;
  replay.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1).Pegs({1, 2, 3, 4}).Pegs({1, 3, 2, 5});
  replay.WaitUntil([&](Machine& m) {
    const uint8_t pin = m.Screen()[static_cast<size_t>(third_pin.y) * 320 + static_cast<size_t>(third_pin.x)];
    return pin == board::kRightPlacePin || pin == board::kWrongPlacePin;
  }, "the third pin is drawn");
  replay.Wait(100ms).Probe([&](Machine&) { frame = replay.Host().LastFrame(); }).Close();
  replay.Run();
  return frame;
}

// The simulations of Machado, Oliveira and Fernandes (2009) at full severity, on linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
struct Simulation {
  const char* name;
  Matrix matrix;
};
constexpr std::array kSimulations{
    Simulation{"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    Simulation{"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    Simulation{"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double srgb) {
  const double c = srgb / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encoded(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  return 255.0 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
}

using Colour = std::array<double, 3>;
using Patch = std::vector<Colour>;

// The 12 x 13 cells of the colour bar's pegs, on a 0 to 255 scale, seen through the
// simulation (as they are without one).
std::array<Patch, 8> BarPatches(const RecordedFrame& frame, const Matrix* simulation) {
  const std::vector<uint8_t> rgb = FrameRgb(frame);
  std::array<Patch, 8> patches;
  for (int colour = 1; colour <= 8; ++colour) {
    const board::Box box = board::BarPegBox(colour);
    for (int y = box.y1; y <= box.y2; ++y) {
      for (int x = box.x1; x <= box.x2; ++x) {
        const size_t at = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 3;
        Colour c{double(rgb[at]), double(rgb[at + 1]), double(rgb[at + 2])};
        if (simulation) {
          const Colour l{Linear(c[0]), Linear(c[1]), Linear(c[2])};
          for (size_t i = 0; i < 3; ++i) {
            c[i] = Encoded((*simulation)[i][0] * l[0] + (*simulation)[i][1] * l[1] + (*simulation)[i][2] * l[2]);
          }
        }
        patches[static_cast<size_t>(colour - 1)].push_back(c);
      }
    }
  }
  return patches;
}

// The mean over the pixels of the distance between two patches' colours.
double Difference(const Patch& a, const Patch& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::hypot(a[i][0] - b[i][0], a[i][1] - b[i][1], a[i][2] - b[i][2]);
  return sum / static_cast<double>(a.size());
}

struct Closest {
  double difference = 1e9;
  std::string pair;
};

Closest ClosestPair(const std::array<Patch, 8>& patches) {
  Closest closest;
  for (size_t i = 0; i < 8; ++i) {
    for (size_t j = i + 1; j < 8; ++j) {
      const double d = Difference(patches[i], patches[j]);
      if (d < closest.difference) closest = {d, std::string(kColourNames[i]) + "/" + kColourNames[j]};
    }
  }
  return closest;
}

TEST(ColourMarks, EveryTwoPegsOfTheBarDifferThroughEachSimulationAsMuchAsRedAndOrangeDoWithout) {
  const RecordedFrame plain = BoardInPlay(false);
  const RecordedFrame marked = BoardInPlay(true);
  const std::array<Patch, 8> seen = BarPatches(plain, nullptr);
  const double red_orange = Difference(seen[0], seen[1]);
  EXPECT_NEAR(red_orange, 28.7, 0.05);
  EXPECT_EQ(ClosestPair(seen).pair, "red/orange");
  std::printf("for normal vision: closest %s %.1f without marks, %s %.1f with them\n", ClosestPair(seen).pair.c_str(),
              red_orange, ClosestPair(BarPatches(marked, nullptr)).pair.c_str(),
              ClosestPair(BarPatches(marked, nullptr)).difference);
  for (const Simulation& simulation : kSimulations) {
    const Closest without = ClosestPair(BarPatches(plain, &simulation.matrix));
    const Closest with = ClosestPair(BarPatches(marked, &simulation.matrix));
    std::printf("%s: closest %s %.1f without marks, %s %.1f with them\n", simulation.name, without.pair.c_str(),
                without.difference, with.pair.c_str(), with.difference);
    EXPECT_LT(without.difference, red_orange) << simulation.name;
    EXPECT_GE(with.difference, red_orange) << simulation.name << ": " << with.pair;
  }
}

struct PictureFile {
  std::vector<uint8_t> screen;  // as the game loads it, one byte to the right
  std::vector<std::string> palette;
};

PictureFile Read(const std::filesystem::path& folder, const std::string& name) {
  std::ifstream image(folder / (name + ".bsv"), std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(image), {});
  PictureFile picture;
  if (bytes.size() == 7 + 64000) picture.screen.assign(bytes.begin() + 7, bytes.end() - 1);
  picture.screen.insert(picture.screen.begin(), 0);
  std::ifstream palette(folder / (name + ".pal"), std::ios::binary);
  for (std::string line; std::getline(palette, line);) picture.palette.push_back(line);
  return picture;
}

// Without marks the game loads the pictures it always did: the marks are only in the second
// set, on the pegs (and the board's legend pins), in palette entries the plain pictures leave
// unused.
TEST(ColourMarks, OnlyTheSecondSetOfPicturesHasThem) {
  const std::filesystem::path data = HEXAVARION_DATA_DIR;
  EXPECT_EQ(WithColourMarks({data, "."}), (std::vector<std::filesystem::path>{data / "colour-marks", data, "./colour-marks", "."}));
  for (const char* name : {"board", "zerlin"}) {
    const PictureFile plain = Read(data, name);
    const PictureFile marked = Read(data / kColourMarksFolder, name);
    ASSERT_EQ(plain.screen.size(), 64000u);
    ASSERT_EQ(marked.screen.size(), 64000u);
    ASSERT_EQ(plain.palette.size(), 256u);
    ASSERT_EQ(marked.palette.size(), 256u);
    std::array<bool, 256> used{};
    for (const uint8_t index : plain.screen) used[index] = true;
    for (size_t entry = 0; entry < 256; ++entry) {
      if (used[entry]) {
        EXPECT_EQ(marked.palette[entry], plain.palette[entry]) << name << " entry " << entry;
      }
    }
    int differing = 0;
    int outside_the_bar = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const size_t at = static_cast<size_t>(y) * 320 + static_cast<size_t>(x);
        if (plain.screen[at] == marked.screen[at]) continue;
        ++differing;
        bool in_bar = false;
        for (int colour = 1; colour <= 8; ++colour) {
          const board::Box box = board::BarPegBox(colour);
          in_bar = in_bar || (x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2);
        }
        if (!in_bar) ++outside_the_bar;
      }
    }
    // Eight pegs, each at most its 68 pixels; on the board, outside its bar, only the legend's
    // two pins, four pixels of each.
    EXPECT_GT(differing, 8 * 20) << name;
    EXPECT_LE(differing, 8 * 68 + 8) << name;
    if (std::string_view(name) == "board") {
      EXPECT_EQ(outside_the_bar, 8);
    }
  }
}

// The pins the programs have the host shape are the ones the game draws: a lost match whose
// eight guesses each have all four colours right, so every pin box of the board is filled,
// draws its pins exactly on the boxes of GamePins(), every one of them and nothing else.
TEST(ColourMarks, TheProgramsPinBoxesAreWhereTheGameDrawsItsPins) {
  Replay replay(GoodSetting());
  RecordedFrame before;
  RecordedFrame after;
  replay.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1).Pegs({1, 2, 3, 4});
  replay.Probe([&](Machine&) { before = replay.Host().LastFrame(); });
  replay.Pegs({2, 1, 3, 4}).Pegs({1, 2, 4, 3}).Pegs({1, 3, 2, 4}).Pegs({4, 3, 2, 1});
  replay.Pegs({2, 1, 4, 3}).Pegs({3, 4, 1, 2}).Pegs({2, 3, 4, 1}).Pegs({4, 1, 2, 3});
  replay.WaitUntil(testing::MessageAtFullRed).Probe([&](Machine&) { after = replay.Host().LastFrame(); }).Close();
  replay.Run();
  auto is_pin = [](uint8_t entry) { return entry == board::kRightPlacePin || entry == board::kWrongPlacePin; };
  std::set<std::pair<int, int>> drawn;
  for (size_t at = 0; at < after.pixels.size(); ++at) {
    if (is_pin(after.pixels[at]) && !is_pin(before.pixels[at])) drawn.insert({static_cast<int>(at % 320), static_cast<int>(at / 320)});
  }
  std::set<std::pair<int, int>> listed;
  const PinMarks pins = GamePins();
  for (const PinMarks::Corner& corner : pins.boxes) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) listed.insert({corner.x + x, corner.y + y});
    }
  }
  EXPECT_EQ(pins.boxes.size(), 32u);
  EXPECT_EQ(drawn, listed);
  EXPECT_EQ(pins.right_place, board::kRightPlacePin);
  EXPECT_EQ(pins.wrong_place, board::kWrongPlacePin);
}

TEST(ColourMarks, EachPinTakesTheShapeOfItsKindAndNothingElseChanges) {
  RecordedFrame frame = BoardInPlay(true);
  // A pin box that is not filled whole with one pin colour is not a pin: it stays.
  const board::Point fourth = board::Pin(1, 4);
  frame.pixels[static_cast<size_t>(fourth.y) * 320 + static_cast<size_t>(fourth.x)] = board::kRightPlacePin;
  std::vector<uint8_t> shaped = frame.pixels;
  ShapePins(shaped, GamePins());
  int right = 0;
  int wrong = 0;
  for (size_t at = 0; at < shaped.size(); ++at) {
    const int x = static_cast<int>(at % 320);
    const int y = static_cast<int>(at / 320);
    std::optional<char> cell;
    for (int pin = 1; pin <= 3; ++pin) {
      const board::Point corner = board::Pin(1, pin);
      if (x < corner.x || x >= corner.x + 4 || y < corner.y || y >= corner.y + 4) continue;
      const uint8_t kind = frame.pixels[static_cast<size_t>(corner.y) * 320 + static_cast<size_t>(corner.x)];
      const auto& shape = kind == board::kRightPlacePin ? kRightPlacePinShape : kWrongPlacePinShape;
      cell = shape[static_cast<size_t>(y - corner.y)][static_cast<size_t>(x - corner.x)];
      if (x == corner.x && y == corner.y) ++(kind == board::kRightPlacePin ? right : wrong);
    }
    if (cell == '.') {
      EXPECT_EQ(shaped[at], 0) << x << ", " << y;
    } else {
      EXPECT_EQ(shaped[at], frame.pixels[at]) << x << ", " << y;
    }
  }
  EXPECT_EQ(right, 1);
  EXPECT_EQ(wrong, 2);
}

TEST(ColourMarks, ARecordingSaysSoAndOneWithoutTheLineHadNone) {
  const std::string end = "9 end 0 0000000000000000 0000000000000000\n";
  const struct {
    std::string header;
    bool colour_marks;
  } cases[] = {
      {RecordingHeader(kVersion, true), true},
      {RecordingHeader(kVersion, false), false},
      {"hexavarion-recording 1\nprogram " + std::string(kVersion) + "\ncolour-marks no\n", false},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.header + end);
    std::string error;
    const std::optional<Recording> recording = ParseRecording(in, kVersion, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->colour_marks, c.colour_marks) << c.header;
  }
  EXPECT_EQ(RecordingHeader(kVersion, false), "hexavarion-recording 1\nprogram " + std::string(kVersion) + "\n");
  std::istringstream bad("hexavarion-recording 1\nprogram " + std::string(kVersion) + "\ncolour-marks maybe\n" + end);
  std::string error;
  EXPECT_FALSE(ParseRecording(bad, kVersion, error));
  EXPECT_TRUE(error.starts_with("3: colour-marks is 'yes' or 'no'")) << error;
}

}  // namespace
}  // namespace hexavarion
