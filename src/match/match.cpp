#include "match/match.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "match/board.h"
#include "match/board_geometry.h"
#include "match/colour_picker.h"
#include "mouse/mouse.h"
#include "runtime/keyboard.h"
#include "runtime/random_numbers.h"
#include "runtime/screen.h"
#include "runtime/text_output.h"
#include "sound/dma.h"
#include "sound/wav.h"

namespace hexavarion {
namespace {

using Code = std::array<int16_t, 4>;  // colour numbers at positions 1 to 4; 0 while unset

constexpr int16_t kTurns = 8;
constexpr int16_t kCoverRow = 0;
constexpr int16_t kRevealRow = 9;
constexpr int16_t kCoverSprite = 0;

// The spoken numbers, by count.
constexpr std::array<std::string_view, 5> kNumberFiles = {"0.WAV", "1.WAV", "2.WAV", "3.WAV", "4.WAV"};

enum class Outcome { Win, Loss };

struct Ending {
  std::string_view sound;
  int32_t rate_hz;
  int16_t column;  // of row 25, the bottom line
  std::string_view message;
};
// Quirk: "You Lose" with a capital L, "You win" without: the game's own texts.
constexpr Ending kWinEnding{"youwin.wav", 11000, 24, "You win(Enter)"};
constexpr Ending kLossEnding{"youlose.wav", 8000, 22, "You Lose(Enter)"};
constexpr int16_t kMessageEntry = board::kMessage;
constexpr int kFadeIterations = 25000;  // the empty loop after each of the 63 fade steps
constexpr char kEnter = 13;

bool Holds(const Code& code, int16_t colour) { return std::ranges::find(code, colour) != code.end(); }

// The first player entering the code has the pointer shown before every pick.
enum class Pointer { AlreadyShown, ShowEachPick };

// One pick of a colour that the code or guess does not hold yet; a colour it holds is
// refused without a word. False when the player abandons.
bool PickNewColour(Program& p, Pick& pick, const Code& so_far, Pointer pointer) {
  for (;;) {
    pick.PickedColour = 0;
    if (pointer == Pointer::ShowEachPick) MouseShow(p);
    PickColour(p, pick);
    if (pick.AbandonFlag == 1) return false;
    if (!Holds(so_far, pick.PickedColour)) return true;
  }
}

bool EnterCode(Program& p, Pick& pick, Code& secret) {
  for (int16_t k = 1; k <= 4; ++k) {
    if (!PickNewColour(p, pick, secret, Pointer::ShowEachPick)) return false;
    secret[k - 1] = pick.PickedColour;
    DrawPeg(p, kCoverSprite, kCoverRow, k);  // the chosen colour itself is never drawn
  }
  return true;
}

void DrawCode(Program& p, Code& secret) {
  for (int16_t k = 1; k <= 4; ++k) {
    int16_t colour = 0;
    do {
      colour = static_cast<int16_t>(static_cast<int>(NextRandom(p) * 8) + 1);
    } while (Holds(secret, colour));
    secret[k - 1] = colour;
    DrawPeg(p, kCoverSprite, kCoverRow, k);
  }
  MouseShow(p);
}

struct Score {
  int16_t Blacks = 0;  // right colour in the right place
  int16_t Whites = 0;  // right colour in the wrong place
};

Score ScoreGuess(const Code& guess, const Code& secret) {
  Score score;
  for (size_t i = 0; i < guess.size(); ++i) {
    for (size_t j = 0; j < secret.size(); ++j) {
      if (guess[i] != secret[j]) continue;
      if (i == j) {
        ++score.Blacks;
      } else {
        ++score.Whites;
      }
    }
  }
  return score;
}

void DrawPins(Program& p, int16_t turn, const Score& score) {
  int16_t pin_index = 0;
  for (int16_t i = 0; i < score.Whites; ++i) DrawPin(p, 2, turn, ++pin_index);
  for (int16_t i = 0; i < score.Blacks; ++i) DrawPin(p, 1, turn, ++pin_index);
}

void SayAndWait(Program& p, std::string_view file) {
  PlayWav(p, file, 8000);
  while (DmaDone(p) != -1) {
  }
}

// "Two, wrong place, one, right place": each piece starts when the one before has ended.
// Quirk: nothing reads the mouse meanwhile, so a click while the score is spoken is lost.
void SpeakScore(Program& p, const Score& score) {
  SayAndWait(p, kNumberFiles[score.Whites]);
  SayAndWait(p, "SOSTA1.WAV");
  SayAndWait(p, kNumberFiles[score.Blacks]);
  SayAndWait(p, "SOSTA2.WAV");
}

void EndMatch(Program& p, const Code& secret, Outcome outcome) {
  const Ending& ending = outcome == Outcome::Win ? kWinEnding : kLossEnding;
  MouseHide(p);
  OpenCovers(p);
  for (int16_t k = 1; k <= 4; ++k) DrawPeg(p, secret[k - 1], kRevealRow, k);
  PlayWav(p, ending.sound, ending.rate_hz);  // not awaited: it plays on under the fade
  LocateText(p, 25, ending.column);
  SetPal(p, kMessageEntry, 0, 0, 0);
  SetTextColour(p, kMessageEntry);
  PrintText(p, ending.message, LineBreak::No);
  for (int16_t v = 1; v <= 63; ++v) {
    if (outcome == Outcome::Win) {
      SetPal(p, kMessageEntry, 0, v, 0);
    } else {
      SetPal(p, kMessageEntry, v, 0, 0);
    }
    p.machine.Spin(kFadeIterations);
  }
  std::string key;
  while (key != std::string(1, kEnter)) key = ReadKey(p.machine);
  ClearScreen(p);
  p.TitleMusicFlag = 1;
}

void Abandon(Program& p, Pick& pick) {
  MouseHide(p);
  pick.PickedColour = 0;
  p.MenuItem = 0;
  ClearScreen(p);
}

}  // namespace

void PlayMatch(Program& p) {
  Pick pick;
  PrepareBoard(p);
  Code secret{};
  if (p.Players == 2) {
    if (!EnterCode(p, pick, secret)) return Abandon(p, pick);
  } else {
    DrawCode(p, secret);
  }
  for (int16_t turn = 1; turn <= kTurns; ++turn) {
    Code guess{};
    for (int16_t k = 1; k <= 4; ++k) {
      if (!PickNewColour(p, pick, guess, Pointer::AlreadyShown)) return Abandon(p, pick);
      guess[k - 1] = pick.PickedColour;
      DrawPeg(p, guess[k - 1], turn, k);
    }
    const Score score = ScoreGuess(guess, secret);
    DrawPins(p, turn, score);
    if (p.SoundFlag != "N") SpeakScore(p, score);
    if (score.Blacks == 4) return EndMatch(p, secret, Outcome::Win);
  }
  EndMatch(p, secret, Outcome::Loss);
}

}  // namespace hexavarion
