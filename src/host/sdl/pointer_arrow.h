#pragma once
// The mouse pointer the host composes over each frame: an arrow of our own drawing, its hot
// spot at the tip (the top-left cell), in pixels of the 320 x 200 screen.
#include <array>
#include <string_view>

namespace hexavarion {

// 'X' outline (black), 'o' body (white), ' ' transparent.
inline constexpr std::array<std::string_view, 14> kPointerArrow = {
    "X         ",
    "XX        ",
    "XoX       ",
    "XooX      ",
    "XoooX     ",
    "XooooX    ",
    "XoooooX   ",
    "XooooooX  ",
    "XoooooooX ",
    "XooooXXXXX",
    "XooXooX   ",
    "XoX XooX  ",
    "XX  XooX  ",
    "     XX   ",
};

}  // namespace hexavarion
