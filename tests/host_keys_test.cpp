// The keyboard at the host's edge: each kind of key press gives what a DOS keyboard gave,
// and every key a player can press ends a credits screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/sdl/sdl_keys.h"
#include "replay.h"

namespace hexavarion {
namespace {

// The key an American layout has at a position.
SDL_Keycode UsKeyAt(SDL_Scancode position) {
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) return SDLK_a + (position - SDL_SCANCODE_A);
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9) return SDLK_1 + (position - SDL_SCANCODE_1);
  switch (position) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB: return SDLK_TAB;
    case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
    default: return SDL_SCANCODE_TO_KEYCODE(position);
  }
}

SDL_Keysym Press(SDL_Scancode position, uint16_t mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = position;
  key.sym = UsKeyAt(position);
  key.mod = mod;
  return key;
}

// A press and the text SDL sends after it (none for most non-character keys).
struct Case {
  const char* what;
  SDL_Keysym press;
  const char* text;
  std::vector<Key> keys;
};

TEST(Keys, EachKindOfPressGivesTheBiosCharacterAndScanCode) {
  SDL_Keysym eacute = Press(SDL_SCANCODE_2);
  eacute.sym = 0xE9;  // a French layout's é key
  SDL_Keysym cyrillic = Press(SDL_SCANCODE_F);
  cyrillic.sym = 0x0430;  // a Russian layout's а key
  const std::vector<Case> cases = {
      {"a letter", Press(SDL_SCANCODE_A), "a", {Key{'a', 0}}},
      {"a shifted sign", Press(SDL_SCANCODE_1, KMOD_LSHIFT), "!", {Key{'!', 0}}},
      {"e acute", eacute, "\xC3\xA9", {Key{0x82, 0}}},
      {"u umlaut", Press(SDL_SCANCODE_LEFTBRACKET), "\xC3\xBC", {Key{0x81, 0}}},
      {"pound sign", Press(SDL_SCANCODE_3, KMOD_LSHIFT), "\xC2\xA3", {Key{0x9C, 0}}},
      {"a letter code page 437 lacks", cyrillic, "\xD0\xB0", {Key{0, 0x21}}},
      {"Ctrl+A", Press(SDL_SCANCODE_A, KMOD_LCTRL), nullptr, {Key{1, 0x1E}}},
      {"Ctrl+Z", Press(SDL_SCANCODE_Z, KMOD_RCTRL), nullptr, {Key{26, 0x2C}}},
      {"Alt+X, its text an echo", Press(SDL_SCANCODE_X, KMOD_LALT), "x", {Key{0, 0x2D}}},
      {"keypad 7, Num Lock on", Press(SDL_SCANCODE_KP_7, KMOD_NUM), "7", {Key{'7', 0}}},
      {"keypad 8, Num Lock off", Press(SDL_SCANCODE_KP_8), nullptr, {Key{0, 0x48}}},
      {"keypad plus", Press(SDL_SCANCODE_KP_PLUS), "+", {Key{'+', 0}}},
      {"keypad Enter", Press(SDL_SCANCODE_KP_ENTER), nullptr, {Key{13, 0x1C}}},
      {"Enter", Press(SDL_SCANCODE_RETURN), nullptr, {Key{13, 0x1C}}},
      {"Escape", Press(SDL_SCANCODE_ESCAPE), nullptr, {Key{27, 0x01}}},
      {"Backspace", Press(SDL_SCANCODE_BACKSPACE), nullptr, {Key{8, 0x0E}}},
      {"Tab", Press(SDL_SCANCODE_TAB), nullptr, {Key{9, 0x0F}}},
      {"F1", Press(SDL_SCANCODE_F1), nullptr, {Key{0, 0x3B}}},
      {"F10", Press(SDL_SCANCODE_F10), nullptr, {Key{0, 0x44}}},
      {"F11", Press(SDL_SCANCODE_F11), nullptr, {Key{0, 0x85}}},
      {"up", Press(SDL_SCANCODE_UP), nullptr, {Key{0, 0x48}}},
      {"Page Down", Press(SDL_SCANCODE_PAGEDOWN), nullptr, {Key{0, 0x51}}},
      {"Delete", Press(SDL_SCANCODE_DELETE), nullptr, {Key{0, 0x53}}},
      {"Shift alone", Press(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), nullptr, {}},
      {"Caps Lock", Press(SDL_SCANCODE_CAPSLOCK), nullptr, {}},
      {"Alt+Enter, the fullscreen switch", Press(SDL_SCANCODE_RETURN, KMOD_RALT), nullptr, {}},
      {"F12, the screenshot key", Press(SDL_SCANCODE_F12), nullptr, {}},
      {"Shift+F12", Press(SDL_SCANCODE_F12, KMOD_LSHIFT), nullptr, {}},
  };
  for (const Case& c : cases) {
    KeyReader reader;
    std::vector<Key> keys = reader.Press(c.press);
    if (c.text) {
      const std::vector<Key> typed = reader.Text(c.text);
      keys.insert(keys.end(), typed.begin(), typed.end());
    }
    EXPECT_EQ(keys, c.keys) << c.what;
  }
}

TEST(Keys, TextIsReadAsCodePage437AndAnEchoSwallowsOnlyItsOwnText) {
  // Several characters at once (an input method), the upper half and malformed bytes.
  EXPECT_EQ(KeysFromText("a\xC3\xA9\xE2\x96\x91\xC3!\xFF\xCE\xB1"),
            (std::vector<Key>{{'a', 0}, {0x82, 0}, {0xB0, 0}, {'!', 0}, {0xE0, 0}}));
  // Forms that are no UTF-8 type nothing, though their bits spell a character: ')' and 'é'
  // written long (overlong), and a surrogate (which would be U+D800) before 'x'.
  EXPECT_EQ(KeysFromText("\xC0\xA9\xE0\x83\xA9\xED\xA0\x80x"), (std::vector<Key>{{'x', 0}}));
  EXPECT_EQ(Cp437Of(U'\u00A0'), 0xFF);
  EXPECT_EQ(Cp437Of(U'\x7F'), std::nullopt);
  EXPECT_EQ(Cp437Of(U'\u20AC'), std::nullopt);  // the euro came after the code page
  // Alt+X's echo is dropped; the next press's text is not.
  KeyReader reader;
  reader.Press(Press(SDL_SCANCODE_X, KMOD_LALT));
  reader.Press(Press(SDL_SCANCODE_B));
  EXPECT_EQ(reader.Text("b"), (std::vector<Key>{{'b', 0}}));
}

// Keys of each kind, as the reader makes them, end the four credits screens: they are typed
// at the title menu, which never reads them, and each ends one wait.
TEST(Keys, TheCreditsEndOnEachKindOfKey) {
  SDL_Keysym cyrillic = Press(SDL_SCANCODE_F);
  cyrillic.sym = 0x0430;
  const std::vector<std::vector<Key>> rounds = {
      KeyReader().Text("\xC3\xA9"),                         // a letter of the upper half
      KeyReader().Press(Press(SDL_SCANCODE_A, KMOD_LCTRL)),  // Ctrl with a letter
      KeyReader().Press(Press(SDL_SCANCODE_KP_8)),           // the keypad without Num Lock
      KeyReader().Press(Press(SDL_SCANCODE_F5)),             // a function key
      KeyReader().Text("7"),                                 // the keypad with Num Lock
      KeyReader().Press(Press(SDL_SCANCODE_KP_ENTER)),       // the keypad's Enter
      KeyReader().Press(Press(SDL_SCANCODE_X, KMOD_LALT)),   // Alt with a letter
      [&] {  // a letter the code page lacks
        KeyReader reader;
        reader.Press(cyrillic);
        return reader.Text("\xD0\xB0");
      }(),
  };
  testing::Replay replay;
  for (size_t screen = 0; screen < rounds.size(); ++screen) {
    ASSERT_EQ(rounds[screen].size(), 1u) << screen;
    if (screen % 4 == 0) {
      replay.WaitUntil([](Machine& m) { return m.Pointer().visible; });
      for (size_t i = screen; i < screen + 4; ++i) replay.Key(rounds[i][0].character, rounds[i][0].scan_code);
      replay.ClickMenu(4).WaitUntil([](Machine& m) { return !m.Pointer().visible; });
    }
  }
  replay.WaitUntil([](Machine& m) { return m.Pointer().visible; }).Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_FALSE(replay.Host().TimedOut());
}

}  // namespace
}  // namespace hexavarion
