// Checks the data files our tools make against what the game does with them: the WAV
// headers and lengths, the palette records as the game parses them, and the places on the
// pictures where the game prints, captures and draws by exclusive or.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "match/board_geometry.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAsset(const std::string& name) {
  std::ifstream in(std::string(HEXAVARION_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const Bytes& bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::string Tag(const Bytes& bytes, std::size_t at) { return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)}; }

struct SoundCase {
  const char* file;
  uint32_t rate_hz;  // the rate the game plays the file at
  uint32_t max_samples;
};

// The game plays 32767 bytes a piece and follows a file of exactly 32767 samples with a
// whole buffer of zero bytes, so every sound is shorter. A spoken piece is under a second:
// four of them are spoken after every guess.
constexpr std::array<SoundCase, 10> kSounds{{
    {"Zerlin.wav", 8000, 32766},
    {"youwin.wav", 11000, 32766},
    {"youlose.wav", 8000, 32766},
    {"0.WAV", 8000, 8000},
    {"1.WAV", 8000, 8000},
    {"2.WAV", 8000, 8000},
    {"3.WAV", 8000, 8000},
    {"4.WAV", 8000, 8000},
    {"SOSTA1.WAV", 8000, 8000},
    {"SOSTA2.WAV", 8000, 8000},
}};

TEST(AssetsTest, SoundsArePlainEightBitMonoAtTheGamesRates) {
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.file);
    const Bytes wav = ReadAsset(sound.file);
    ASSERT_GT(wav.size(), 44u);
    const auto samples = static_cast<uint32_t>(wav.size() - 44);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(Le(wav, 16, 4), 16u);  // plain PCM fmt chunk, so the samples start at byte 44
    EXPECT_EQ(Le(wav, 20, 2), 1u);   // PCM
    EXPECT_EQ(Le(wav, 22, 2), 1u);   // mono
    EXPECT_EQ(Le(wav, 24, 4), sound.rate_hz);
    EXPECT_EQ(Le(wav, 28, 4), sound.rate_hz);  // bytes per second
    EXPECT_EQ(Le(wav, 32, 2), 1u);             // block align
    EXPECT_EQ(Le(wav, 34, 2), 8u);             // bits per sample
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(Le(wav, 40, 4), samples);
    EXPECT_LE(samples, sound.max_samples);
    // Unsigned samples around 80h, never clipped at 0 or FFh.
    const auto [low, high] = std::minmax_element(wav.begin() + 44, wav.end());
    EXPECT_GT(*low, 0);
    EXPECT_LT(*high, 255);
  }
}

// The RMS level of a file's samples about 80h, in dB of full scale, as sox's stats give it.
double LoudnessDb(const Bytes& wav) {
  double sum = 0;
  for (auto it = wav.begin() + 44; it != wav.end(); ++it) sum += (*it - 128.0) * (*it - 128.0) / (128.0 * 128.0);
  return 10 * std::log10(sum / static_cast<double>(wav.size() - 44));
}

TEST(AssetsTest, EverySoundIsAboutAsLoudAsEveryOther) {
  double quietest = 0;
  double loudest = -100;
  for (const SoundCase& sound : kSounds) {
    const double level = LoudnessDb(ReadAsset(sound.file));
    EXPECT_GT(level, -21) << sound.file;  // loud enough to hear over a fan
    quietest = std::min(quietest, level);
    loudest = std::max(loudest, level);
  }
  EXPECT_LE(loudest - quietest, 2.0);
}

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};
using Palette = std::array<Rgb, 256>;

// Reads a palette as the game does, after checking that each record is "RRRGGG BBB" with CR
// LF: no leading blank (the game drops leading blanks before it counts character positions),
// digits at characters 1 to 6 and 8 to 10, a blank at 7, each value 0 to 63.
Palette ReadPalette(const std::string& name) {
  const Bytes file = ReadAsset(name);
  EXPECT_EQ(file.size(), 256u * 12u);
  Palette palette{};
  for (std::size_t entry = 0; entry < 256 && (entry + 1) * 12 <= file.size(); ++entry) {
    SCOPED_TRACE("record " + std::to_string(entry));
    const std::string record(file.begin() + static_cast<std::ptrdiff_t>(entry * 12), file.begin() + static_cast<std::ptrdiff_t>(entry * 12 + 12));
    EXPECT_EQ(record.substr(10), "\r\n");
    EXPECT_EQ(record[6], ' ');
    for (std::size_t at : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u}) EXPECT_TRUE(record[at] >= '0' && record[at] <= '9') << record;
    palette[entry] = {std::atoi(record.substr(0, 3).c_str()), std::atoi(record.substr(3, 3).c_str()), std::atoi(record.substr(7, 3).c_str())};
    EXPECT_LE(std::max({palette[entry].r, palette[entry].g, palette[entry].b}), 63);
  }
  return palette;
}

int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// A picture on the screen as the game loads it: data byte k lands on screen byte k + 1, and
// pixel (0,0) is never loaded.
class Screen {
 public:
  explicit Screen(const std::string& name) {
    const Bytes file = ReadAsset(name);
    EXPECT_EQ(file.size(), 7u + 64000u);
    if (file.size() != 7u + 64000u) return;
    EXPECT_EQ(Le(file, 5, 2), 64000u);  // length of the data
    std::copy(file.begin() + 7, file.end() - 1, bytes_.begin() + 1);
  }
  uint8_t At(int x, int y) const { return bytes_[static_cast<std::size_t>(y * kWidth + x)]; }
  void Set(int x, int y, uint8_t index) { bytes_[static_cast<std::size_t>(y * kWidth + x)] = index; }
  bool Uses(uint8_t index) const { return std::find(bytes_.begin(), bytes_.end(), index) != bytes_.end(); }

 private:
  std::array<uint8_t, kWidth * kHeight> bytes_{};
};

TEST(AssetsTest, TitleLeavesTheGamesEntriesAndTextRowsAlone) {
  const Palette palette = ReadPalette("zerlin.pal");
  const Screen title("zerlin.bsv");
  EXPECT_EQ(Distance(palette[0], {0, 0, 0}), 0);
  // 15 is the white text and 250 to 254 the menu lines and the credits: the game sets them.
  for (uint8_t entry : {15, 250, 251, 252, 253, 254}) EXPECT_FALSE(title.Uses(entry)) << int{entry};
  // Text rows 18 to 22 (pixel rows 136 to 175): the credits from column 5 for up to 34
  // characters, the menu from column 15 inside that.
  for (int y = 136; y <= 175; ++y) {
    for (int x = 32; x < 32 + 34 * 8; ++x) ASSERT_EQ(title.At(x, y), 0) << x << "," << y;
  }
}

// The board's geometry, as the game draws on it: the picture must leave those places.
namespace board = hexavarion::board;
using board::kSlotY;
int SlotX(int row, int position) { return board::Slot(row, position).x; }
int BarX(int colour) { return board::BarPeg(colour).x; }
constexpr int kBarY = board::BarPeg(1).y;
using board::kPinUpperY;

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int column, int row) const { return pixels[static_cast<std::size_t>(row * width + column)]; }
};

// The game copies each row of a rectangle as one run of screen bytes, so the cover's
// eleventh column, past x = 319, is x = 0 of the next row.
Sprite Capture(const Screen& screen, int x, int y, int width, int height) {
  Sprite sprite{width, height, {}};
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int offset = (y + row) * kWidth + x + column;
      sprite.pixels.push_back(screen.At(offset % kWidth, offset / kWidth));
    }
  }
  return sprite;
}

void Xor(Screen& screen, int x, int y, const Sprite& sprite) {
  for (int row = 0; row < sprite.height; ++row) {
    for (int column = 0; column < sprite.width; ++column) screen.Set(x + column, y + row, screen.At(x + column, y + row) ^ sprite.At(column, row));
  }
}

class BoardPictureTest : public ::testing::Test {
 protected:
  Palette palette_ = ReadPalette("board.pal");
  Screen board_{"board.bsv"};
  Sprite cover_ = Capture(board_, 310, 1, 11, 12);
  std::array<Sprite, 9> pegs_ = CapturePegs();

  std::array<Sprite, 9> CapturePegs() const {
    std::array<Sprite, 9> pegs{};
    for (int colour = 1; colour <= 8; ++colour) pegs[colour] = Capture(board_, BarX(colour), kBarY, 12, 13);
    return pegs;
  }
};

// A peg's colour as the eye takes it: the mean of its pixels, scaled so that its strongest
// component is 63, so shading does not count, only the hue and how white it is.
Rgb Tint(const Sprite& peg, const Palette& palette) {
  int count = 0;
  int r = 0, g = 0, b = 0;
  for (uint8_t index : peg.pixels) {
    if (index == 0) continue;
    ++count;
    r += palette[index].r;
    g += palette[index].g;
    b += palette[index].b;
  }
  const int strongest = std::max({r, g, b, 1});
  EXPECT_GT(count, 50);
  return {63 * r / strongest, 63 * g / strongest, 63 * b / strongest};
}

TEST_F(BoardPictureTest, PaletteBarHoldsEightDifferentPegsOnBlack) {
  std::array<Rgb, 9> tint{};
  for (int colour = 1; colour <= 8; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    const Sprite& peg = pegs_[colour];
    // The edge of the rectangle is sprite background: it must be 0 to draw as nothing.
    for (int row = 0; row < 13; ++row) {
      for (int column = 0; column < 12; ++column) {
        const bool edge = row == 0 || row == 12 || column == 0 || column == 11;
        if (edge) {
          EXPECT_EQ(peg.At(column, row), 0) << column << "," << row;
        }
      }
    }
    tint[colour] = Tint(peg, palette_);
  }
  for (int a = 1; a <= 8; ++a) {
    for (int b = a + 1; b <= 8; ++b) EXPECT_GT(Distance(tint[a], tint[b]), 24) << "colours " << a << " and " << b;
  }
}

TEST_F(BoardPictureTest, CoverIsDrawnAndItsColumnPastTheEdgeIsEmpty) {
  int drawn = 0;
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 10; ++column) drawn += cover_.At(column, row) != 0;
    EXPECT_EQ(cover_.At(10, row), 0) << "x = 0, y = " << row + 2;
  }
  EXPECT_GT(drawn, 60);
}

// Pegs and covers are drawn by exclusive or: under every pixel a sprite sets, the board must
// be 0 for the sprite to show in its own colours.
TEST_F(BoardPictureTest, SlotsAreEmptyUnderEverySprite) {
  for (int row = 0; row <= 9; ++row) {
    for (int position = 1; position <= 4; ++position) {
      for (int colour = row == 0 ? 0 : 1; colour <= (row == 0 ? 0 : 8); ++colour) {
        const Sprite& sprite = colour == 0 ? cover_ : pegs_[colour];
        for (int y = 0; y < sprite.height; ++y) {
          for (int x = 0; x < sprite.width; ++x) {
            if (sprite.At(x, y) == 0) continue;
            ASSERT_EQ(board_.At(SlotX(row, position) + x, kSlotY[row] + y), 0)
                << "row " << row << " position " << position << " colour " << colour << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// The end of a match: covers in row 0, the game's boxes of colour 0 inside them, then the
// code by exclusive or in row 9, each peg 3 pixels left of its cover: every colour must show
// exactly, not mixed with what is left of the cover.
TEST_F(BoardPictureTest, RevealedCodeShowsExactly) {
  for (int colour = 1; colour <= 8; ++colour) {
    Screen screen = board_;
    for (int position = 1; position <= 4; ++position) {
      Xor(screen, SlotX(0, position), kSlotY[0], cover_);
      for (int y = 129; y <= 138; ++y) {
        for (int x = SlotX(0, position); x <= SlotX(0, position) + 6; ++x) screen.Set(x, y, 0);
      }
      Xor(screen, SlotX(9, position), kSlotY[9], pegs_[colour]);
      for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 12; ++x) {
          if (pegs_[colour].At(x, y) == 0) continue;
          ASSERT_EQ(screen.At(SlotX(9, position) + x, kSlotY[9] + y), pegs_[colour].At(x, y))
              << "colour " << colour << " position " << position << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(BoardPictureTest, PinsAndTheGamesEntriesAreLeftToTheGame) {
  for (int turn = 1; turn <= 8; ++turn) {
    for (int x : {143, 150}) {
      for (int y : {kPinUpperY[static_cast<std::size_t>(turn - 1)], kPinUpperY[static_cast<std::size_t>(turn - 1)] + 7}) {
        for (int dy = 0; dy < 4; ++dy) {
          for (int dx = 0; dx < 4; ++dx) {
            const uint8_t index = board_.At(x + dx, y + dy);
            EXPECT_TRUE(index != 69 && index != 219) << "turn " << turn << " at " << x + dx << "," << y + dy;
          }
        }
      }
    }
  }
  EXPECT_GT(Distance(palette_[69], palette_[219]), 60);  // the two pin kinds apart at a glance
  // 15 would turn dark blue when the board is prepared; 250 is that dark blue and 251 the
  // closing message, both set by the game.
  for (uint8_t entry : {15, 250, 251}) EXPECT_FALSE(board_.Uses(entry)) << int{entry};
}

}  // namespace
