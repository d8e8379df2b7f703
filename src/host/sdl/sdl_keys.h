#pragma once
// The keyboard as the BIOS reports it: SDL's key presses and typed text turned into the
// character and scan code a PC keyboard gives.
//
// - Typed text gives its characters in code page 437: printable ASCII, and the letters and
//   signs of the upper half (é, ü, £, ½, ...). A character the code page lacks gives code 0
//   and the scan code of the key that typed it, so even such a key is a key.
// - Ctrl with a letter gives codes 1 to 26 (Ctrl+A to Ctrl+Z) and the letter's scan code.
// - Escape, Enter (either), Backspace and Tab give their control codes.
// - The keypad's digits give digits with Num Lock on (as typed text), else the cursor keys
//   they carry; its operators come as typed text.
// - Every other key with a place on a PC keyboard (function keys, the cursor block, Alt
//   with a key) gives code 0 and its scan code. Modifiers and the lock keys give nothing,
//   as they put nothing in the BIOS buffer.
// - Alt+Enter is the host's fullscreen switch, which the game never sees.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/keyboard.h"

namespace hexavarion {

// The key a press gives by itself; nothing for presses whose character comes as typed text
// (and for keys the BIOS ignores).
std::optional<Key> KeyFromPress(const SDL_Keysym& key);
// The code page 437 character of a Unicode code point; nothing where the code page has none
// (controls included).
std::optional<uint8_t> Cp437Of(char32_t code_point);
// The characters of typed text (UTF-8) that code page 437 has, each as a key without a scan
// code; malformed UTF-8 (overlong forms and surrogates included) is skipped.
std::vector<Key> KeysFromText(const char* utf8);
// Alt+Enter, the fullscreen switch.
bool IsFullscreenToggle(const SDL_Keysym& key);
// F12 (with any modifier), the screenshot key.
bool IsScreenshotKey(const SDL_Keysym& key);
// The PC's scan code (set 1, as the BIOS reports it) of the key at an SDL key position; 0
// for a key the PC keyboard does not have.
uint8_t ScanCodeOf(SDL_Scancode scancode);

// Presses and typed text in the order SDL sends them (a press, then the text it typed), as
// the keys the BIOS would have put in its buffer: each physical key press at most once.
class KeyReader {
 public:
  std::vector<Key> Press(const SDL_Keysym& key);
  std::vector<Key> Text(const char* utf8);

 private:
  bool press_gave_key_ = false;  // the text that follows this press is its echo
  uint8_t text_scan_code_ = 0;   // the press that should type text, for text with no character
};

}  // namespace hexavarion
