#include "shell/title_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "match/match.h"
#include "mouse/mouse.h"
#include "runtime/picture_files.h"
#include "runtime/screen.h"
#include "runtime/text_output.h"
#include "shell/credits.h"
#include "shell/exit_program.h"
#include "sound/wav.h"

namespace hexavarion {
namespace {

// Where the menu goes next: the three places of entry of the title menu.
enum class Stage { TitleDisplay, MenuSetUp, MenuDrawing };

enum Item : int16_t { kNone = 0, kStart = 1, kPlayers = 2, kSound = 3, kCredits = 4, kExit = 5 };

// The lines as printed, from column 15 of text rows 18 to 22, each in palette entry 249 + n.
constexpr std::array<std::string_view, 5> kMenuLabels = {"   START", " PLAYERS:", "  SOUND: ", "  CREDITS",
                                                         "   EXIT"};
constexpr int16_t kFirstMenuRow = 18;
constexpr int16_t kMenuColumn = 15;

// The pointer's hit area, in driver units: x from 221 to 409 for every item; item n's band
// is y 127 + 8n to 134 + 8n, one pixel row above its text row.
constexpr int16_t kHitLeft = 220;   // x must be greater
constexpr int16_t kHitRight = 410;  // x must be less; only x greater than this clears the item
constexpr int16_t kParkX = 412;     // a click leaves the pointer just right of the menu

constexpr int16_t kPlainRed = 1, kPlainGreen = 1, kPlainBlue = 63;
constexpr int32_t Packed(int32_t red, int32_t green, int32_t blue) { return 65536 * blue + 256 * green + red; }

// The highlight's red runs 63 down to 2, holds, drops to 1 and climbs back to 62: one step
// every 50 polls, 6201 polls a cycle.
constexpr int16_t kPollsPerStep = 50;
constexpr int16_t kLastStep = 124;

void ShowTitle(Program& p) {
  LoadPalette(p, "zerlin.pal");
  LoadImage(p, "zerlin.bsv");
}

void SetUpMenu(Program& p) {
  // Quirk: only a finished game sets TitleMusicFlag; switching SOUND back on does not start
  // the music.
  if (p.TitleMusicFlag == 1) {
    PlayWav(p, "Zerlin.wav", 8000);
    p.MenuItem = kNone;
    p.TitleMusicFlag = 0;
  }
  SetPal(p, 15, 63, 63, 63);
  MouseRange(p, 0, 0, 638, 200);
}

void DrawMenu(Program& p) {
  for (int16_t n = 1; n <= 5; ++n) {
    if (n == 1) {
      LocateText(p, kFirstMenuRow, kMenuColumn);
    } else {
      LocateText(p, std::nullopt, kMenuColumn);
    }
    const int16_t entry = 249 + n;
    SetTextColour(p, entry);
    SetPaletteEntry(p, entry, p.MenuItem == n ? Packed(63, 0, 0) : Packed(kPlainRed, kPlainGreen, kPlainBlue));
    const std::string_view label = kMenuLabels[n - 1];
    if (n == kPlayers) {
      PrintText(p, label, LineBreak::No);
      // A number is printed with a blank in front of it, where its sign would stand.
      std::string number = std::to_string(p.Players);
      number.insert(number.begin(), ' ');
      PrintText(p, number, LineBreak::Yes);
    } else if (n == kSound) {
      PrintText(p, label, LineBreak::No);
      PrintText(p, p.SoundFlag, LineBreak::Yes);
    } else {
      PrintText(p, label, LineBreak::Yes);
    }
  }
  MouseShow(p);
}

void Pulse(Program& p) {
  ++p.PulseCount;
  // Quirk: the division is a real one, as the original's: the count starts over after 6200,
  // so a cycle is 6201 polls and the red holds at 2 for one step more.
  if (p.PulseCount / static_cast<float>(kPollsPerStep) > kLastStep) p.PulseCount = 0;
  if (p.PulseCount % kPollsPerStep != 0 || p.MenuItem == kNone) return;
  const int16_t step = p.PulseCount / kPollsPerStep;
  const int16_t entry = 249 + p.MenuItem;
  if (step <= 61) SetPal(p, entry, 63 - step, 1, 1);
  if (step >= 63) SetPal(p, entry, step - 62, 1, 1);
}

void HitTest(Program& p, int16_t x, int16_t y) {
  for (int16_t n = 1; n <= 5; ++n) {
    if (x > kHitLeft && x < kHitRight && y >= 127 + 8 * n && y <= 134 + 8 * n) {
      p.MenuItem = n;
      p.ItemRowEnd = 136 + 8 * n;
    }
  }
  // Quirk: the sticky highlight. Leaving an item to the left, up or down keeps it
  // highlighted: only a move to the right of x = 410 clears it.
  if (x > kHitRight) p.MenuItem = kNone;
}

// The click's action; gives where the menu goes on.
Stage Act(Program& p) {
  switch (p.MenuItem) {
    case kStart:
      PlayMatch(p);
      return Stage::TitleDisplay;
    case kPlayers:
      p.Players = p.Players == 1 ? 2 : 1;
      return Stage::MenuSetUp;
    case kSound:
      p.SoundFlag.assign(1, p.SoundFlag == "Y" ? 'N' : 'Y');
      return Stage::MenuSetUp;
    case kCredits:
      ShowCredits(p);
      return Stage::TitleDisplay;
    case kExit:
      ExitProgram(p);
    default:
      return Stage::MenuSetUp;
  }
}

// Polls the mouse without pause until a click or a change of item.
// Quirk: the keyboard is never read here; keys typed at the menu wait for the credits.
Stage PollMenu(Program& p) {
  for (;;) {
    int16_t left = 0;
    int16_t right = 0;
    int16_t x = 0;
    int16_t y = 0;
    MouseStatus(p, left, right, x, y);
    Pulse(p);
    const int16_t item_before = p.MenuItem;
    HitTest(p, x, y);
    if (left == -1) {
      // Whatever the position: the click acts on the item highlighted last.
      // Quirk: before any item was entered ItemRowEnd is 0, so the pointer is put at y = -4,
      // which the driver brings to 0.
      MouseHide(p);
      MousePut(p, kParkX, p.ItemRowEnd - 4);
      return Act(p);
    }
    if (p.MenuItem != item_before) {
      p.PulseCount = 0;
      return Stage::MenuDrawing;
    }
  }
}

}  // namespace

void TitleMenu(Program& p) {
  Stage stage = Stage::TitleDisplay;
  for (;;) {
    switch (stage) {
      case Stage::TitleDisplay:
        ShowTitle(p);
        [[fallthrough]];
      case Stage::MenuSetUp:
        SetUpMenu(p);
        [[fallthrough]];
      case Stage::MenuDrawing:
        DrawMenu(p);
        stage = PollMenu(p);
        break;
    }
  }
}

}  // namespace hexavarion
