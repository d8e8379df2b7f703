#include "host/sdl/sdl_keys.h"

#include <array>
#include <string_view>

#include "machine/files.h"

namespace hexavarion {

namespace {

struct ScanCode {
  SDL_Scancode position;
  uint8_t code;
};

// The PC keyboard's keys by position. F11 and F12 as the BIOS's extended read reports them (F12 is
// the host's screenshot key, and never reaches the game).
constexpr std::array kScanCodes = {
    ScanCode{SDL_SCANCODE_ESCAPE, 0x01},     ScanCode{SDL_SCANCODE_1, 0x02},
    ScanCode{SDL_SCANCODE_2, 0x03},          ScanCode{SDL_SCANCODE_3, 0x04},
    ScanCode{SDL_SCANCODE_4, 0x05},          ScanCode{SDL_SCANCODE_5, 0x06},
    ScanCode{SDL_SCANCODE_6, 0x07},          ScanCode{SDL_SCANCODE_7, 0x08},
    ScanCode{SDL_SCANCODE_8, 0x09},          ScanCode{SDL_SCANCODE_9, 0x0A},
    ScanCode{SDL_SCANCODE_0, 0x0B},          ScanCode{SDL_SCANCODE_MINUS, 0x0C},
    ScanCode{SDL_SCANCODE_EQUALS, 0x0D},     ScanCode{SDL_SCANCODE_BACKSPACE, 0x0E},
    ScanCode{SDL_SCANCODE_TAB, 0x0F},        ScanCode{SDL_SCANCODE_Q, 0x10},
    ScanCode{SDL_SCANCODE_W, 0x11},          ScanCode{SDL_SCANCODE_E, 0x12},
    ScanCode{SDL_SCANCODE_R, 0x13},          ScanCode{SDL_SCANCODE_T, 0x14},
    ScanCode{SDL_SCANCODE_Y, 0x15},          ScanCode{SDL_SCANCODE_U, 0x16},
    ScanCode{SDL_SCANCODE_I, 0x17},          ScanCode{SDL_SCANCODE_O, 0x18},
    ScanCode{SDL_SCANCODE_P, 0x19},          ScanCode{SDL_SCANCODE_LEFTBRACKET, 0x1A},
    ScanCode{SDL_SCANCODE_RIGHTBRACKET, 0x1B}, ScanCode{SDL_SCANCODE_RETURN, 0x1C},
    ScanCode{SDL_SCANCODE_A, 0x1E},          ScanCode{SDL_SCANCODE_S, 0x1F},
    ScanCode{SDL_SCANCODE_D, 0x20},          ScanCode{SDL_SCANCODE_F, 0x21},
    ScanCode{SDL_SCANCODE_G, 0x22},          ScanCode{SDL_SCANCODE_H, 0x23},
    ScanCode{SDL_SCANCODE_J, 0x24},          ScanCode{SDL_SCANCODE_K, 0x25},
    ScanCode{SDL_SCANCODE_L, 0x26},          ScanCode{SDL_SCANCODE_SEMICOLON, 0x27},
    ScanCode{SDL_SCANCODE_APOSTROPHE, 0x28}, ScanCode{SDL_SCANCODE_GRAVE, 0x29},
    ScanCode{SDL_SCANCODE_BACKSLASH, 0x2B},  ScanCode{SDL_SCANCODE_NONUSHASH, 0x2B},
    ScanCode{SDL_SCANCODE_Z, 0x2C},          ScanCode{SDL_SCANCODE_X, 0x2D},
    ScanCode{SDL_SCANCODE_C, 0x2E},          ScanCode{SDL_SCANCODE_V, 0x2F},
    ScanCode{SDL_SCANCODE_B, 0x30},          ScanCode{SDL_SCANCODE_N, 0x31},
    ScanCode{SDL_SCANCODE_M, 0x32},          ScanCode{SDL_SCANCODE_COMMA, 0x33},
    ScanCode{SDL_SCANCODE_PERIOD, 0x34},     ScanCode{SDL_SCANCODE_SLASH, 0x35},
    ScanCode{SDL_SCANCODE_KP_MULTIPLY, 0x37}, ScanCode{SDL_SCANCODE_SPACE, 0x39},
    ScanCode{SDL_SCANCODE_F1, 0x3B},         ScanCode{SDL_SCANCODE_F2, 0x3C},
    ScanCode{SDL_SCANCODE_F3, 0x3D},         ScanCode{SDL_SCANCODE_F4, 0x3E},
    ScanCode{SDL_SCANCODE_F5, 0x3F},         ScanCode{SDL_SCANCODE_F6, 0x40},
    ScanCode{SDL_SCANCODE_F7, 0x41},         ScanCode{SDL_SCANCODE_F8, 0x42},
    ScanCode{SDL_SCANCODE_F9, 0x43},         ScanCode{SDL_SCANCODE_F10, 0x44},
    ScanCode{SDL_SCANCODE_KP_7, 0x47},       ScanCode{SDL_SCANCODE_HOME, 0x47},
    ScanCode{SDL_SCANCODE_KP_8, 0x48},       ScanCode{SDL_SCANCODE_UP, 0x48},
    ScanCode{SDL_SCANCODE_KP_9, 0x49},       ScanCode{SDL_SCANCODE_PAGEUP, 0x49},
    ScanCode{SDL_SCANCODE_KP_MINUS, 0x4A},   ScanCode{SDL_SCANCODE_KP_4, 0x4B},
    ScanCode{SDL_SCANCODE_LEFT, 0x4B},       ScanCode{SDL_SCANCODE_KP_5, 0x4C},
    ScanCode{SDL_SCANCODE_KP_6, 0x4D},       ScanCode{SDL_SCANCODE_RIGHT, 0x4D},
    ScanCode{SDL_SCANCODE_KP_PLUS, 0x4E},    ScanCode{SDL_SCANCODE_KP_1, 0x4F},
    ScanCode{SDL_SCANCODE_END, 0x4F},        ScanCode{SDL_SCANCODE_KP_2, 0x50},
    ScanCode{SDL_SCANCODE_DOWN, 0x50},       ScanCode{SDL_SCANCODE_KP_3, 0x51},
    ScanCode{SDL_SCANCODE_PAGEDOWN, 0x51},   ScanCode{SDL_SCANCODE_KP_0, 0x52},
    ScanCode{SDL_SCANCODE_INSERT, 0x52},     ScanCode{SDL_SCANCODE_KP_PERIOD, 0x53},
    ScanCode{SDL_SCANCODE_DELETE, 0x53},     ScanCode{SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    ScanCode{SDL_SCANCODE_F11, 0x85},        ScanCode{SDL_SCANCODE_F12, 0x86},
    ScanCode{SDL_SCANCODE_KP_ENTER, 0x1C},   ScanCode{SDL_SCANCODE_KP_DIVIDE, 0x35},
};

// Code page 437's upper half, 80h to FFh, as Unicode.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool IsKeypadDigit(SDL_Scancode s) {
  return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

// Keys that type text: the main block's characters and the keypad's operators (its digits
// too, with Num Lock on).
bool TypesText(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_MULTIPLY:
    case SDL_SCANCODE_KP_MINUS:
    case SDL_SCANCODE_KP_PLUS:
      return true;
    default:
      break;
  }
  if (IsKeypadDigit(key.scancode)) return (key.mod & KMOD_NUM) != 0;
  // Keycodes of character keys are their characters; the rest carry SDL's scancode mask.
  return (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= 0x20 && key.sym != 0x7F;
}

}  // namespace

uint8_t ScanCodeOf(SDL_Scancode scancode) {
  for (const ScanCode& entry : kScanCodes) {
    if (entry.position == scancode) return entry.code;
  }
  return 0;
}

bool IsFullscreenToggle(const SDL_Keysym& key) {
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

bool IsScreenshotKey(const SDL_Keysym& key) { return key.sym == SDLK_F12; }

std::optional<Key> KeyFromPress(const SDL_Keysym& key) {
  if (IsFullscreenToggle(key) || IsScreenshotKey(key)) return std::nullopt;
  const uint8_t scan = ScanCodeOf(key.scancode);
  switch (key.sym) {
    case SDLK_ESCAPE: return Key{27, 0x01};
    case SDLK_RETURN: return Key{13, 0x1C};
    case SDLK_KP_ENTER: return Key{13, 0x1C};
    case SDLK_BACKSPACE: return Key{8, 0x0E};
    case SDLK_TAB: return Key{9, 0x0F};
    default: break;
  }
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return Key{static_cast<uint8_t>(key.sym - SDLK_a + 1), scan};
  }
  if (scan == 0) return std::nullopt;
  if (!ctrl && !alt && TypesText(key)) return std::nullopt;
  return Key{0, scan};
}

std::optional<uint8_t> Cp437Of(char32_t code_point) {
  if (code_point >= 0x20 && code_point <= 0x7E) return static_cast<uint8_t>(code_point);
  for (size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == code_point) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::vector<Key> KeysFromText(const char* utf8) {
  std::vector<Key> keys;
  const std::string_view text(utf8);
  for (size_t i = 0; i < text.size();) {
    if (const std::optional<uint8_t> c = Cp437Of(NextCodePoint(text, i))) keys.push_back(Key{*c, 0});
  }
  return keys;
}

std::vector<Key> KeyReader::Press(const SDL_Keysym& key) {
  const std::optional<Key> pressed = KeyFromPress(key);
  press_gave_key_ = pressed.has_value();
  text_scan_code_ = !pressed && TypesText(key) ? ScanCodeOf(key.scancode) : 0;
  if (!pressed) return {};
  return {*pressed};
}

std::vector<Key> KeyReader::Text(const char* utf8) {
  // Alt with a letter types the letter too on some systems: the press was the key.
  const bool echo = press_gave_key_;
  const uint8_t scan = text_scan_code_;
  press_gave_key_ = false;
  text_scan_code_ = 0;
  if (echo) return {};
  std::vector<Key> keys = KeysFromText(utf8);
  if (keys.empty() && scan != 0) keys.push_back(Key{0, scan});
  return keys;
}

}  // namespace hexavarion
