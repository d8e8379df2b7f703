#include "machine/keyboard.h"

namespace hexavarion {

void Keyboard::Type(Key key) {
  if (count_ == kCapacity) return;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
}

std::optional<Key> Keyboard::Take() {
  if (count_ == 0) return std::nullopt;
  const Key key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

}  // namespace hexavarion
