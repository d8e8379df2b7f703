#pragma once
// The BIOS keyboard buffer: a ring of 15 keys, each the character and the scan code.
#include <array>
#include <cstdint>
#include <optional>

namespace hexavarion {

struct Key {
  uint8_t character = 0;  // 0 for keys without one (function and cursor keys)
  uint8_t scan_code = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

class Keyboard {
 public:
  static constexpr size_t kCapacity = 15;

  // A key typed by the user. When the buffer is full the key is lost, as the BIOS loses it.
  void Type(Key key);
  // The oldest waiting key, removed from the buffer; nothing when the buffer is empty.
  std::optional<Key> Take();
  size_t Waiting() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  std::array<Key, kCapacity> keys_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace hexavarion
