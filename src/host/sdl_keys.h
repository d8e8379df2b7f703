#pragma once
// The keyboard as the BIOS reports it: SDL's key presses and typed text turned into the
// character and scan code a PC keyboard gives.
#include <SDL.h>

#include <optional>
#include <vector>

#include "machine/keyboard.h"

namespace hexavarion {

// Escape, Enter, Backspace, Tab, the function keys and the cursor block; nothing for keys
// whose character comes through typed text, and nothing for the host's own Alt+Enter.
std::optional<Key> KeyFromPress(const SDL_Keysym& key);
// The printable characters of typed text (UTF-8); others have no place in code page 437's
// first half and are left out.
std::vector<Key> KeysFromText(const char* utf8);
// Alt+Enter, the fullscreen switch, which the game never sees.
bool IsFullscreenToggle(const SDL_Keysym& key);

}  // namespace hexavarion
