// Plays the game under the script host and writes the frames the browser version is shown
// with and checked against, as this native build draws them:
//   title.png            the title menu, which the page shows dimmed until the first click
//   title.rgb            the same frame, 320 x 200 bytes of red, green and blue, row by row
//   won.rgb              a two-player match won (code 1 2 3 4, guessed at once), its message
//                        faded in, waiting for Enter
//   title_again.rgb      the title after Enter
//   title_marks.png      the title menu with colour marks, which the page shows when they are on
//   title_marks.rgb      the same frame
//   players.rgb, board.rgb, code1.rgb .. code4.rgb, guess1.rgb .. guess3.rgb
//                        the steps of that match, each a second after its click: the title
//                        set for two players, the board after START, each peg of the code and
//                        of the guess but its last (a check clicks again only once the page
//                        shows the step before)
// Usage: page_frames <data folder> <out folder>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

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
  std::vector<std::pair<std::string, RecordedFrame>> match_steps = {
      {"players", {}}, {"board", {}}, {"code1", {}}, {"code2", {}}, {"code3", {}},
      {"code4", {}},   {"guess1", {}}, {"guess2", {}}, {"guess3", {}}};
  // The menu is drawn some 50 ms after the start; at a second nothing has moved since.
  steps.Wait(1s).Keep(title);
  steps.Click(300, 146).Wait(1s).Keep(match_steps[0].second);  // PLAYERS: two
  steps.Click(300, 138).Wait(1s).Keep(match_steps[1].second);  // START
  // The first player's code, then the second player's guess of it.
  for (size_t peg = 0; peg < 7; ++peg) steps.Peg(static_cast<int>(peg % 4) + 1).Wait(1s).Keep(match_steps[peg + 2].second);
  steps.Peg(4);
  steps.Wait(10s).Keep(won).Enter();
  steps.Wait(1s).Keep(title_again).Close();
  Machine machine(steps.Host(), MachineOptions{.mouse_installed = true, .file_folders = {argv[1]}});
  RunHexavarion(machine);
  bool through = title.graphics && won.graphics && title_again.graphics;
  for (const auto& [name, frame] : match_steps) through = through && frame.graphics;
  if (!through) {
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
  for (const auto& [name, frame] : match_steps) {
    if (!WriteRgb(frame, out / (name + ".rgb"))) {
      std::cerr << "page_frames: cannot write into " << out << '\n';
      return 1;
    }
  }
  return 0;
}
