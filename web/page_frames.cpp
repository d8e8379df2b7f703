// Plays the game under the script host and writes the frames the browser version is shown
// with and checked against, as this native build draws them:
//   title.png            the title menu, which the page shows dimmed until the first click
//   title.rgb            the same frame, 320 x 200 bytes of red, green and blue, row by row
//   won.rgb              a two-player match won (code 1 2 3 4, guessed at once), its message
//                        faded in, waiting for Enter
//   title_again.rgb      the title after Enter
//   title_marks.png      the title menu with colour marks, which the page shows when they are on
//   title_marks.rgb      the same frame
// Usage: page_frames <data folder> <out folder>
#include <fstream>
#include <iostream>

#include "host/script/player_script.h"
#include "host/session/data_folders.h"
#include "shell/startup.h"

namespace {

using namespace hexavarion;
using namespace std::chrono_literals;

bool WriteRgb(const RecordedFrame& frame, const std::filesystem::path& path) {
  const std::vector<uint8_t> rgb = FrameRgb(frame);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

// The match the page's frames come from: the script's steps, the pegs of the palette bar,
// and the frames kept on the way.
class PageScript : public PlayerScript<PageScript> {
 public:
  using PlayerScript::PlayerScript;
  // The middle of colour c's peg on the palette bar, in driver units.
  PageScript& Peg(int colour) { return Click(2 * (169 + 17 * (colour - 1) + 7), 30); }
  PageScript& Keep(RecordedFrame& frame) {
    return Then([this, &frame](Machine&) {
      frame = Host().LastFrame();
      return true;
    });
  }
};

// The title menu a second after the start, the files looked for in `folders`.
RecordedFrame Title(const ScriptHost::Options& options, std::vector<std::filesystem::path> folders) {
  PageScript steps(options);
  RecordedFrame title;
  steps.Wait(1s).Keep(title).Close();
  Machine machine(steps.Host(), MachineOptions{.mouse_installed = true, .file_folders = std::move(folders)});
  RunHexavarion(machine);
  return title;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: page_frames <data folder> <out folder>\n";
    return 2;
  }
  const std::filesystem::path out = argv[2];
  ScriptHost::Options options;
  options.environment = {{"BLASTER", "A220 I5 D1"}};
  PageScript steps(options);
  RecordedFrame title, won, title_again;
  // The menu is drawn some 50 ms after the start; at a second nothing has moved since.
  steps.Wait(1s).Keep(title);
  steps.Click(300, 146);  // PLAYERS: two
  steps.Click(300, 138);  // START
  for (const int colour : {1, 2, 3, 4}) steps.Peg(colour);  // the first player's code
  for (const int colour : {1, 2, 3, 4}) steps.Peg(colour);  // the second player's guess
  steps.Wait(10s).Keep(won).Enter();
  steps.Wait(1s).Keep(title_again).Close();
  Machine machine(steps.Host(), MachineOptions{.mouse_installed = true, .file_folders = {argv[1]}});
  RunHexavarion(machine);
  if (!title.graphics || !won.graphics || !title_again.graphics) {
    std::cerr << "page_frames: the game did not get through the match: " << steps.Unfinished() << '\n';
    return 1;
  }
  const RecordedFrame title_marks = Title(options, WithColourMarks({argv[1]}));
  if (!title_marks.graphics) {
    std::cerr << "page_frames: the title with colour marks did not show\n";
    return 1;
  }
  std::filesystem::create_directories(out);
  if (!WriteFramePng(title, out / "title.png") || !WriteRgb(title, out / "title.rgb") ||
      !WriteRgb(won, out / "won.rgb") || !WriteRgb(title_again, out / "title_again.rgb") ||
      !WriteFramePng(title_marks, out / "title_marks.png") || !WriteRgb(title_marks, out / "title_marks.rgb")) {
    std::cerr << "page_frames: cannot write into " << out << '\n';
    return 1;
  }
  return 0;
}
