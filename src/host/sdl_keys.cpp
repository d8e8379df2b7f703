#include "host/sdl_keys.h"

#include <array>

namespace hexavarion {

namespace {

struct KeyCode {
  SDL_Keycode sym;
  Key key;  // character (0 for none) and the PC scan code (set 1)
};

constexpr std::array kKeyCodes = {
    KeyCode{SDLK_ESCAPE, {27, 0x01}},
    KeyCode{SDLK_RETURN, {13, 0x1C}},
    KeyCode{SDLK_KP_ENTER, {13, 0x1C}},
    KeyCode{SDLK_BACKSPACE, {8, 0x0E}},
    KeyCode{SDLK_TAB, {9, 0x0F}},
    KeyCode{SDLK_F1, {0, 0x3B}},
    KeyCode{SDLK_F2, {0, 0x3C}},
    KeyCode{SDLK_F3, {0, 0x3D}},
    KeyCode{SDLK_F4, {0, 0x3E}},
    KeyCode{SDLK_F5, {0, 0x3F}},
    KeyCode{SDLK_F6, {0, 0x40}},
    KeyCode{SDLK_F7, {0, 0x41}},
    KeyCode{SDLK_F8, {0, 0x42}},
    KeyCode{SDLK_F9, {0, 0x43}},
    KeyCode{SDLK_F10, {0, 0x44}},
    KeyCode{SDLK_F11, {0, 0x85}},
    KeyCode{SDLK_F12, {0, 0x86}},
    KeyCode{SDLK_HOME, {0, 0x47}},
    KeyCode{SDLK_UP, {0, 0x48}},
    KeyCode{SDLK_PAGEUP, {0, 0x49}},
    KeyCode{SDLK_LEFT, {0, 0x4B}},
    KeyCode{SDLK_RIGHT, {0, 0x4D}},
    KeyCode{SDLK_END, {0, 0x4F}},
    KeyCode{SDLK_DOWN, {0, 0x50}},
    KeyCode{SDLK_PAGEDOWN, {0, 0x51}},
    KeyCode{SDLK_INSERT, {0, 0x52}},
    KeyCode{SDLK_DELETE, {0, 0x53}},
};

}  // namespace

bool IsFullscreenToggle(const SDL_Keysym& key) {
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

std::optional<Key> KeyFromPress(const SDL_Keysym& key) {
  if (IsFullscreenToggle(key)) return std::nullopt;
  for (const KeyCode& entry : kKeyCodes) {
    if (entry.sym == key.sym) return entry.key;
  }
  return std::nullopt;
}

std::vector<Key> KeysFromText(const char* utf8) {
  std::vector<Key> keys;
  for (const char* c = utf8; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // 20h..7Eh: the printable ASCII characters; bytes of longer UTF-8 sequences are above.
    if (byte >= 0x20 && byte <= 0x7E) keys.push_back(Key{byte, 0});
  }
  return keys;
}

}  // namespace hexavarion
