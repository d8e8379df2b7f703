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
// the top-right corner where the game captures it.
Picture DrawBoard();

// The title: HEXAVARION in large shaded letters on a dark starry sky, with a calm dark band
// where the menu and the credits are printed.
Picture DrawTitle();

}  // namespace hexavarion::tools
