// The two pictures of the game, each drawn in screen coordinates with its own palette.
#pragma once

#include "picture.h"

namespace hexavarion::tools {

struct Picture {
  Canvas screen{};
  Palette palette{};
};

// The board: eight guess rows of four holes with four pin holes each, the palette bar of
// eight pegs, the code panel for the covers and the revealed code, and the cover itself in
// the top-right corner where the game captures it. With colour marks the bar's pegs carry
// their numerals (and so every peg the game captures from them), and the legend's pins the
// shapes the host gives the game's pins.
Picture DrawBoard(bool colour_marks);

// The title: HEXAVARION in large shaded letters on a dark starry sky, with a calm dark band
// where the menu and the credits are printed; with colour marks its pegs carry numerals.
Picture DrawTitle(bool colour_marks);

}  // namespace hexavarion::tools
