#pragma once
// Whole-program replays under ScriptHost: a script of steps that a player would take, each
// waiting for what the program does (a click waits until the program parks the pointer,
// as it does after every menu click and every pick), and helpers to read the screen.
#include <algorithm>
#include <array>
#include <deque>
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

#include "host/script/script_host.h"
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

class Replay {
 public:
  using Step = std::function<bool(Machine&)>;  // true once the step is done

  // `folder` is where the program finds its files: the game's own data unless a test gives
  // it a changed copy.
  explicit Replay(ScriptHost::Options options = GoodSetting(), MouseFitted mouse = MouseFitted::Yes,
                  std::filesystem::path folder = HEXAVARION_DATA_DIR)
      : Replay(std::move(options), mouse, std::vector<std::filesystem::path>{std::move(folder)}) {}
  // The files looked for in these folders, in order.
  Replay(ScriptHost::Options options, MouseFitted mouse, std::vector<std::filesystem::path> folders)
      : host_(std::move(options)) {
    machine_ = std::make_unique<Machine>(
        host_, MachineOptions{.mouse_installed = mouse == MouseFitted::Yes, .file_folders = std::move(folders)});
    host_.EverySync([this](Machine& m) { Advance(m); });
  }

  ScriptHost& Host() { return host_; }
  Machine& M() { return *machine_; }

  // Points at (x, y), presses the left button, and releases it once the program has parked
  // the pointer (it does after every menu click and every pick).
  Replay& Click(int x, int y) {
    auto pressed = std::make_shared<bool>(false);
    auto moves = std::make_shared<size_t>(0);
    return Then("click at (" + std::to_string(x) + ", " + std::to_string(y) + ") until the pointer is parked",
                [this, x, y, pressed, moves](Machine& m) {
                  if (!*pressed) {
                    m.HostMouseMoved(x, y);
                    m.HostMouseButtons(1);
                    *moves = host_.PointerMoves().size();
                    *pressed = true;
                    return false;
                  }
                  if (host_.PointerMoves().size() == *moves) return false;
                  m.HostMouseButtons(0);
                  return true;
                });
  }
  Replay& ClickMenu(int item) { return Click(kMenuPoint[item].first, kMenuPoint[item].second); }
  Replay& ClickPeg(int colour) {
    const auto [x, y] = PegPoint(colour);
    return Click(x, y);
  }
  Replay& Pegs(std::initializer_list<int> colours) {
    for (const int colour : colours) ClickPeg(colour);
    return *this;
  }
  Replay& Move(int x, int y) {
    return Then("move to (" + std::to_string(x) + ", " + std::to_string(y) + ")", [x, y](Machine& m) {
      m.HostMouseMoved(x, y);
      return true;
    });
  }
  Replay& Buttons(uint8_t mask) {
    return Then("buttons " + std::to_string(mask), [mask](Machine& m) {
      m.HostMouseButtons(mask);
      return true;
    });
  }
  Replay& Key(uint8_t character, uint8_t scan_code = 0) {
    return Then("key " + std::to_string(character), [character, scan_code](Machine& m) {
      m.HostKeyTyped(hexavarion::Key{character, scan_code});
      return true;
    });
  }
  Replay& Escape() { return Key(27, 0x01); }
  Replay& Enter() { return Key(13, 0x1C); }
  Replay& Wait(EmuTime duration) {
    auto until = std::make_shared<EmuTime>(-1ns);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    return Then("wait " + std::to_string(ms) + " ms", [duration, until](Machine& m) {
      if (*until < 0ns) *until = m.Now() + duration;
      return m.Now() >= *until;
    });
  }
  Replay& WaitUntil(std::function<bool(Machine&)> condition, std::string what = "a condition") {
    return Then("wait until " + what, std::move(condition));
  }
  Replay& WaitForMenu() { return WaitUntil(MenuShown, "the menu is shown"); }
  Replay& WaitForText(int row, int column, std::string text) {
    std::string what = "\"" + text + "\" shows at row " + std::to_string(row) + ", column " + std::to_string(column);
    return WaitUntil([row, column, text = std::move(text)](Machine& m) { return Shows(m, row, column, text); },
                     std::move(what));
  }
  Replay& Probe(std::function<void(Machine&)> probe) {
    return Then("a probe", [probe = std::move(probe)](Machine& m) {
      probe(m);
      return true;
    });
  }
  Replay& Close() {
    return Then("the close button", [](Machine& m) {
      m.HostPowerOff();
      return true;
    });
  }
  Replay& Then(std::string name, Step step) {
    steps_.push_back({std::move(name), std::move(step)});
    return *this;
  }
  Replay& Then(Step step) { return Then("a step", std::move(step)); }

  // Runs the program to its end. A step the program never let happen fails the test, naming
  // the step and the emulated time it waited from.
  ProgramResult Run() {
    ProgramResult result = RunHexavarion(*machine_);
    if (!steps_.empty()) {
      ADD_FAILURE() << "The program ended at " << Ms(machine_->Now()) << " ms (status " << result.status
                    << ") with step " << reached_ + 1 << " of " << reached_ + steps_.size() << " not done: "
                    << steps_.front().name << ", waited for since " << Ms(front_since_) << " ms";
    }
    return result;
  }
  bool StepsDone() const { return steps_.empty(); }

 private:
  struct NamedStep {
    std::string name;
    Step step;
  };

  static long long Ms(EmuTime t) { return std::chrono::duration_cast<std::chrono::milliseconds>(t).count(); }

  void Advance(Machine& m) {
    while (!steps_.empty() && steps_.front().step(m)) {
      steps_.pop_front();
      ++reached_;
      front_since_ = m.Now();
    }
  }

  ScriptHost host_;
  std::unique_ptr<Machine> machine_;
  std::deque<NamedStep> steps_;
  size_t reached_ = 0;
  EmuTime front_since_{0};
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
