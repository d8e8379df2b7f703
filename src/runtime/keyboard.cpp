// The keyboard as the game reads it: one waiting key, never a wait.
#include "runtime/keyboard.h"

namespace hexavarion {

std::string ReadKey(Machine& machine) {
  const std::optional<Key> key = machine.ReadKeyboard();
  if (!key) return {};
  // A key without a character (function and cursor keys) reads as code 0 and its scan code.
  if (key->character == 0) return std::string{'\0', static_cast<char>(key->scan_code)};
  return std::string(1, static_cast<char>(key->character));
}

}  // namespace hexavarion
