#pragma once
// Whole-program replays under ScriptHost: a player's script (host/script/player_script.h)
// with the game's menu and pegs to click, and helpers to read the screen.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "host/script/player_script.h"
#include "machine/font8x8.h"
#include "machine/machine.h"
#include "runtime/random_numbers.h"
#include "shell/startup.h"

namespace hexavarion::testing {

using namespace std::chrono_literals;

inline ScriptHost::Options GoodSetting() {
  ScriptHost::Options options;
  options.environment = {{"BLASTER", "A220 I5 D1"}};
  options.time_limit = std::chrono::minutes(20);
  return options;
}

// The driver units of a point inside each menu item's hit band (x 221..409).
inline constexpr std::array<std::pair<int, int>, 6> kMenuPoint = {{
    {0, 0}, {300, 138}, {300, 146}, {300, 154}, {300, 162}, {300, 170},
}};

// The driver units of the middle of colour c's peg on the palette bar (converted x = 175 for
// colour 1, y = 29).
inline std::pair<int, int> PegPoint(int colour) { return {2 * (169 + 17 * (colour - 1) + 6 + 1), 30}; }

// Reads `length` characters of mode 13h text from the screen at a text row and column,
// each cell matched against the font (a blank cell reads as a space, an unknown one as '?').
inline std::string ReadText(Machine& m, int row, int column, int length) {
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    const int left = 8 * (column - 1 + cell);
    const int top = 8 * (row - 1);
    Glyph shape{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (m.Screen()[320 * (top + y) + left + x] != 0) shape[y] |= static_cast<uint8_t>(0x80 >> x);
      }
    }
    char found = '?';
    for (int c = 32; c < 127; ++c) {
      if (kFont8x8[c] == shape) {
        found = static_cast<char>(c);
        break;
      }
    }
    text += found;
  }
  return text;
}

// The graphics screen shows `text` at the text row and column.
inline bool Shows(Machine& m, int row, int column, std::string_view text) {
  return ReadText(m, row, column, static_cast<int>(text.size())) == text;
}

// The title menu is up: its first line drawn and the pointer shown for it.
inline bool MenuShown(Machine& m) { return m.Pointer().visible && Shows(m, 18, 15, "   START"); }

// Whether the machine has a mouse for the program to find.
enum class MouseFitted { Yes, No };

class Replay : public PlayerScript<Replay> {
 public:
  // `folder` is where the program finds its files: the game's own data unless a test gives
  // it a changed copy.
  explicit Replay(ScriptHost::Options options = GoodSetting(), MouseFitted mouse = MouseFitted::Yes,
                  std::filesystem::path folder = HEXAVARION_DATA_DIR)
      : Replay(std::move(options), mouse, std::vector<std::filesystem::path>{std::move(folder)}) {}
  // The files looked for in these folders, in order.
  Replay(ScriptHost::Options options, MouseFitted mouse, std::vector<std::filesystem::path> folders)
      : PlayerScript(std::move(options)) {
    machine_ = std::make_unique<Machine>(
        Host(), MachineOptions{.mouse_installed = mouse == MouseFitted::Yes, .file_folders = std::move(folders)});
  }

  Machine& M() { return *machine_; }

  Replay& ClickMenu(int item) { return Click(kMenuPoint[item].first, kMenuPoint[item].second); }
  Replay& ClickPeg(int colour) {
    const auto [x, y] = PegPoint(colour);
    return Click(x, y);
  }
  Replay& Pegs(std::initializer_list<int> colours) {
    for (const int colour : colours) ClickPeg(colour);
    return *this;
  }
  Replay& WaitForMenu() { return WaitUntil(MenuShown, "the menu is shown"); }
  Replay& WaitForText(int row, int column, std::string text) {
    std::string what = "\"" + text + "\" shows at row " + std::to_string(row) + ", column " + std::to_string(column);
    return WaitUntil([row, column, text = std::move(text)](Machine& m) { return Shows(m, row, column, text); },
                     std::move(what));
  }

  // Runs the program to its end. A step the program never let happen fails the test, naming
  // the step and the emulated time it waited from.
  ProgramResult Run() {
    ProgramResult result = RunHexavarion(*machine_);
    if (!StepsDone()) {
      ADD_FAILURE() << "The program ended at " << Ms(machine_->Now()) << " ms (status " << result.status
                    << ") with " << Unfinished();
    }
    return result;
  }

 private:
  std::unique_ptr<Machine> machine_;
};

// The samples of a sound file as the game plays them: everything after the 44-byte header.
inline std::vector<uint8_t> WavSamples(const std::string& name) {
  std::ifstream in(std::string(HEXAVARION_DATA_DIR) + "/" + name, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  if (bytes.size() <= 44) return {};
  return {bytes.begin() + 44, bytes.end()};
}

// The code the program draws for one player, worked out from the same generator and seed:
// for the soak, which plays a thousand seeds. Tests of the code itself use literal codes.
inline std::array<int, 4> CodeForSeed(double seconds_since_midnight) {
  ScriptHost host;
  Machine machine(host, {});
  Program p(machine);
  SeedRandom(p, seconds_since_midnight);
  std::array<int, 4> code{};
  for (int& colour : code) {
    do {
      colour = static_cast<int>(NextRandom(p) * 8) + 1;
    } while (std::count(code.begin(), code.end(), colour) > 1);
  }
  return code;
}

// The palette index that a text cell's letter pixels use (0 when the cell is blank).
inline int TextColourAt(Machine& m, int row, int column) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint8_t index = m.Screen()[320 * (8 * (row - 1) + y) + 8 * (column - 1) + x];
      if (index != 0) return index;
    }
  }
  return 0;
}

// The message line at its full colour: green for a win, red for a loss.
inline bool MessageAtFullGreen(Machine& m) { return m.Video().Colours()[251] == Rgb6{0, 63, 0}; }
inline bool MessageAtFullRed(Machine& m) { return m.Video().Colours()[251] == Rgb6{63, 0, 0}; }

// Two players: the code 1 2 3 4, two wrong guesses and the right one, whose scores speak
// every number (3 0, 2 1, 0 4); the win message, Enter, and the title menu again.
inline Replay& WinTwoPlayerGame(Replay& replay) {
  replay.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1);
  replay.Pegs({1, 2, 3, 4}).Pegs({2, 3, 1, 5}).Pegs({1, 3, 2, 5}).Pegs({1, 2, 3, 4});
  replay.WaitUntil(MessageAtFullGreen).Probe([](Machine& m) { EXPECT_TRUE(Shows(m, 25, 24, "You win(Enter)")); });
  return replay.Enter().WaitForMenu();
}

// Two players: the code 1 2 3 4 and eight wrong guesses; the loss message, Enter, and the
// title menu again.
inline Replay& LoseTwoPlayerGame(Replay& replay) {
  replay.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1).Pegs({1, 2, 3, 4});
  for (int turn = 1; turn <= 8; ++turn) replay.Pegs({5, 6, 7, 8});
  replay.WaitUntil(MessageAtFullRed).Probe([](Machine& m) { EXPECT_TRUE(Shows(m, 25, 22, "You Lose(Enter)")); });
  return replay.Enter().WaitForMenu();
}

// EXIT from the title menu.
inline Replay& ThenExit(Replay& replay) { return replay.Wait(50ms).ClickMenu(5); }

}  // namespace hexavarion::testing
