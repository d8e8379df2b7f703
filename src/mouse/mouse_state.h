#pragma once
// The mouse gateway's machine code, built once at start-up.
#include <string>

namespace hexavarion {

struct MouseState {
  std::string MouseThunk;  // 57 bytes
};

}  // namespace hexavarion
