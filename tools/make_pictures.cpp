// Draws the title and the board and writes each as the game loads it: a palette file and a
// screen image file.
//   make_pictures <output folder>
// writes zerlin.pal, zerlin.bsv, board.pal and board.bsv, and the same four with colour marks
// into the folder's colour-marks/ (which must exist).
#include <cstdio>
#include <string>

#include "picture_files.h"
#include "pictures.h"

namespace {

bool Write(const std::string& folder, const std::string& name, const hexavarion::tools::Picture& picture) {
  const std::string base = folder + "/" + name;
  if (hexavarion::tools::WritePalette(base + ".pal", picture.palette) && hexavarion::tools::WriteImage(base + ".bsv", picture.screen)) {
    return true;
  }
  std::fprintf(stderr, "make_pictures: cannot write %s.pal and %s.bsv\n", base.c_str(), base.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  using hexavarion::tools::DrawBoard;
  using hexavarion::tools::DrawTitle;
  const std::string marked = folder + "/colour-marks";
  const bool ok = Write(folder, "zerlin", DrawTitle(false)) && Write(folder, "board", DrawBoard(false)) &&
                  Write(marked, "zerlin", DrawTitle(true)) && Write(marked, "board", DrawBoard(true));
  return ok ? 0 : 1;
}
