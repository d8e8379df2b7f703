#pragma once
// The mouse gateway's machine code, built once at start-up, and the table it is built from.
#include <array>
#include <string>
#include <string_view>

namespace hexavarion {

// The gateway's 57 bytes as the game keeps them: hexadecimal texts, four lines of 16, 16,
// 16 and 9 items, read item by item.
inline constexpr std::array<std::string_view, 4> kMouseThunkTable = {
    " 55,89,E5,8B,5E,0C,8B,07,50,8B,5E,0A,8B,07,50,8B",
    " 5E,08,8B,0F,8B,5E,06,8B,17,5B,58,1E,07,CD,33,53",
    " 8B,5E,0C,89,07,58,8B,5E,0A,89,07,8B,5E,08,89,0F",
    " 8B,5E,06,89,17,5D,CA,08,00",
};

inline constexpr int kMouseThunkLength = 57;

struct MouseState {
  std::string MouseThunk;  // 57 bytes
};

}  // namespace hexavarion
