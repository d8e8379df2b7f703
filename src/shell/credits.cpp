#include "shell/credits.h"

#include <array>
#include <string_view>

#include "runtime/keyboard.h"
#include "runtime/picture_files.h"
#include "runtime/screen.h"
#include "runtime/text_output.h"

namespace hexavarion {
namespace {

// How a screen's colour follows the fade level v: each component is 0, v, or half of v.
enum class Share { None, Half, Full };

struct CreditsScreen {
  int line_count;
  std::array<std::string_view, 5> lines;  // from text row 18; "" only moves to the next row
  Share red;
  Share green;
  Share blue;
};

// Every line keeps its exact width and blanks: each screen prints over the one before.
// Quirk: the fourth screen's text about routines "found on the Internet" is the game's own.
constexpr std::array<CreditsScreen, 4> kScreens = {{
    {3, {"  Program, sounds and images by ", "", "        Founding engineers        "},
     Share::None, Share::Full, Share::None},
    {3, {"           Beta Tester          ", "", "         Scripted replay        "},
     Share::None, Share::Half, Share::Full},
    {3, {"         We two consist          ", "", "        Hexavarion makers      "},
     Share::Full, Share::Half, Share::None},
    {5, {"    The routines for viewing    ", "  images,playing back of sound  ", " and using the mouse were found ",
      "on the Internet and were made by", "        other programmers       "},
     Share::Full, Share::None, Share::Half},
}};

constexpr int16_t kCreditsEntry = 250;
constexpr int16_t kCreditsRow = 18;
constexpr int16_t kCreditsColumn = 5;
constexpr int16_t kBrightest = 63;
constexpr int16_t kDarkest = 10;
constexpr int kFadeCycles = 3;
constexpr int kPauseIterations = 5000;  // the empty loop after each fade step

int16_t Component(Share share, int16_t v) {
  switch (share) {
    case Share::Full:
      return v;
    case Share::Half:
      return v / 2;
    case Share::None:
      break;
  }
  return 0;
}

void SetFadeLevel(Program& p, const CreditsScreen& screen, int16_t v) {
  SetPal(p, kCreditsEntry, Component(screen.red, v), Component(screen.green, v), Component(screen.blue, v));
}

void PrintLines(Program& p, const CreditsScreen& screen) {
  LocateText(p, kCreditsRow, kCreditsColumn);
  for (int i = 0; i < screen.line_count; ++i) {
    const std::string_view line = screen.lines[i];
    if (i > 0 && !line.empty()) LocateText(p, std::nullopt, kCreditsColumn);
    PrintText(p, line, LineBreak::Yes);
  }
}

void Fade(Program& p, const CreditsScreen& screen) {
  for (int cycle = 0; cycle < kFadeCycles; ++cycle) {
    for (int16_t v = kBrightest; v >= kDarkest; --v) {
      SetFadeLevel(p, screen, v);
      p.machine.Spin(kPauseIterations);
    }
    for (int16_t v = kDarkest; v <= kBrightest; ++v) {
      SetFadeLevel(p, screen, v);
      p.machine.Spin(kPauseIterations);
    }
  }
}

}  // namespace

void ShowCredits(Program& p) {
  ClearScreen(p);
  LoadPalette(p, "Zerlin.pal");
  LoadImage(p, "Zerlin.bsv");
  SetPal(p, 15, 63, 63, 63);
  for (const CreditsScreen& screen : kScreens) {
    SetTextColour(p, kCreditsEntry);
    SetFadeLevel(p, screen, kBrightest);
    PrintLines(p, screen);
    Fade(p, screen);
    while (ReadKey(p.machine).empty()) {
    }
  }
}

}  // namespace hexavarion
