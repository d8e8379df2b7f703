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
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>

#include "host/script/script_host.h"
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

// Steps taken one after another at service points, each true once done.
class Steps {
 public:
  using Step = std::function<bool(Machine&)>;
  explicit Steps(ScriptHost& host) : host_(host) {
    host.EverySync([this](Machine& m) {
      while (!steps_.empty() && steps_.front()(m)) steps_.pop_front();
    });
  }
  Steps& Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  Steps& Wait(EmuTime duration) {
    auto until = std::make_shared<EmuTime>(-1ns);
    return Then([duration, until](Machine& m) {
      if (*until < 0ns) *until = m.Now() + duration;
      return m.Now() >= *until;
    });
  }
  // Points, presses, and lets go once the program has parked the pointer, as it does after
  // every menu click and every pick.
  Steps& Click(int x, int y) {
    auto moves = std::make_shared<std::optional<size_t>>();
    return Then([this, x, y, moves](Machine& m) {
      if (!*moves) {
        m.HostMouseMoved(x, y);
        m.HostMouseButtons(1);
        *moves = host_.PointerMoves().size();
        return false;
      }
      if (host_.PointerMoves().size() == **moves) return false;
      m.HostMouseButtons(0);
      return true;
    });
  }
  // The middle of colour c's peg on the palette bar, in driver units.
  Steps& Peg(int colour) { return Click(2 * (169 + 17 * (colour - 1) + 7), 30); }
  Steps& Keep(RecordedFrame& frame) {
    return Then([this, &frame](Machine&) {
      frame = host_.LastFrame();
      return true;
    });
  }

 private:
  ScriptHost& host_;
  std::deque<Step> steps_;
};

// The title menu a second after the start, the files looked for in `folders`.
RecordedFrame Title(const ScriptHost::Options& options, std::vector<std::filesystem::path> folders) {
  ScriptHost host(options);
  RecordedFrame title;
  Steps steps(host);
  steps.Wait(1s).Keep(title).Then([](Machine& m) {
    m.HostPowerOff();
    return true;
  });
  Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = std::move(folders)});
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
  ScriptHost host(options);
  RecordedFrame title, won, title_again;
  Steps steps(host);
  // The menu is drawn some 50 ms after the start; at a second nothing has moved since.
  steps.Wait(1s).Keep(title);
  steps.Click(300, 146);  // PLAYERS: two
  steps.Click(300, 138);  // START
  for (const int colour : {1, 2, 3, 4}) steps.Peg(colour);  // the first player's code
  for (const int colour : {1, 2, 3, 4}) steps.Peg(colour);  // the second player's guess
  steps.Wait(10s).Keep(won);
  steps.Then([](Machine& m) {
    m.HostKeyTyped(Key{13, 0x1C});
    return true;
  });
  steps.Wait(1s).Keep(title_again).Then([](Machine& m) {
    m.HostPowerOff();
    return true;
  });
  Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = {argv[1]}});
  RunHexavarion(machine);
  const RecordedFrame title_marks = Title(options, WithColourMarks({argv[1]}));
  if (!title.graphics || !won.graphics || !title_again.graphics || !title_marks.graphics) {
    std::cerr << "page_frames: the game did not get through the match\n";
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
