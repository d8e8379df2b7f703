#include "machine/machine.h"

#include <algorithm>

#include "machine/program_end.h"

namespace hexavarion {

Machine::Machine(Host& host, MachineOptions options)
    : host_(host),
      options_(std::move(options)),
      files_(options_.file_folders),
      vga_(bus_, memory_),
      mouse_(options_.mouse_installed),
      dma_(bus_, memory_),
      sound_card_(bus_, dma_, host) {}

uint8_t Machine::In8(uint16_t port) {
  Charge(Work::PortAccess);
  return bus_.In(port);
}

void Machine::Out8(uint16_t port, uint8_t value) {
  Charge(Work::PortAccess);
  bus_.Out(port, value);
}

void Machine::Int33(MouseRegisters& regs) {
  Charge(Work::MouseCall);
  const uint16_t function = regs.ax;
  mouse_.Interrupt(regs);
  if (function == 4) host_.MovePointer(mouse_.Pointer());
}

std::optional<Key> Machine::ReadKeyboard() {
  Charge(Work::KeyboardRead);
  return keyboard_.Take();
}

void Machine::FlushKeyboard() { keyboard_.Clear(); }

void Machine::SetDisplayMode(DisplayMode mode) {
  Charge(Work::VideoModeSet);
  vga_.SetMode(mode);
}

std::optional<std::string> Machine::Environment(std::string_view name) const {
  return host_.Environment(name);
}

double Machine::SecondsSinceMidnight() const { return host_.SecondsSinceMidnight(); }

OpenedFile Machine::OpenFile(std::string_view name) {
  Charge(Work::FileOpen);
  // The game's own report (or its silence) says which file it lacked; the user also learns
  // where it was looked for, once a file.
  auto note_problem = [&](std::string_view why) {
    std::string folders;
    for (const std::filesystem::path& folder : options_.file_folders) {
      folders += (folders.empty() ? "" : ", ") + ShownPath(folder);
    }
    std::string line = "the data file " + std::string(name) + " " + std::string(why) +
                       " (folders searched: " + (folders.empty() ? "none" : folders) + ")";
    if (std::ranges::find(file_problems_, line) == file_problems_.end()) file_problems_.push_back(std::move(line));
  };
  const std::optional<std::filesystem::path> path = files_.Find(name);
  if (!path) {
    note_problem("was not found");
    return {};
  }
  auto unreadable = [&]() {
    note_problem("cannot be read at " + ShownPath(*path));
    return OpenedFile{std::nullopt, true};
  };
  std::optional<DosFile> file = DosFile::Open(*path);
  if (!file) return unreadable();
  return {std::move(file), false};
}

void Machine::Apply(const HostInput& input) {
  switch (input.kind) {
    case HostInput::Kind::Move: mouse_.MoveTo(input.x, input.y); return;
    case HostInput::Kind::Buttons: mouse_.SetButtons(input.buttons); return;
    case HostInput::Kind::Key: keyboard_.Type(input.key); return;
    case HostInput::Kind::PowerOff: power_off_ = true; return;
  }
}

void Machine::Terminate(int status, std::string errors) {
  throw ProgramEnd(status, TextScreen(), std::move(errors));
}

void Machine::Charge(Work work, uint64_t count) {
  // Long work (a counted loop of thousands) passes service points one by one, so the devices
  // and the host see time go by in steps, as they would during the real loop.
  EmuTime remaining = CostOf(work) * static_cast<int64_t>(count);
  while (now_ + remaining >= next_service_) {
    remaining -= next_service_ - now_;
    now_ = next_service_;
    ServicePoint();
  }
  now_ += remaining;
}

void Machine::ServicePoint() {
  const EmuTime point = now_;
  next_service_ += kServicePeriod;
  sound_card_.Advance(point);
  // Retraces at 70 a second, counted exactly: retrace n falls at n / 70 s.
  // (In nanoseconds before the division: whole seconds divided by 70 would round to 0.)
  const EmuTime next_retrace = EmuTime(std::chrono::seconds(retraces_ + 1)) / kRetracesPerSecond;
  if (point >= next_retrace) {
    ++retraces_;
    PresentIfChanged();
  }
  host_.Sync(*this);
  if (power_off_) Terminate(0);
}

void Machine::PresentIfChanged() {
  const bool graphics = vga_.Mode() == DisplayMode::Graphics320x200;
  const auto pixels = memory_.Graphics().first(kScreenPixels);
  const PointerState pointer = mouse_.Pointer();
  const bool changed = !presented_any_ || graphics != presented_graphics_ ||
                       (graphics && (!std::ranges::equal(pixels, presented_pixels_) ||
                                     vga_.Colours() != presented_palette_ || pointer != presented_pointer_));
  if (!changed) return;
  presented_any_ = true;
  presented_graphics_ = graphics;
  std::ranges::copy(pixels, presented_pixels_.begin());
  presented_palette_ = vga_.Colours();
  presented_pointer_ = pointer;
  host_.Present(Frame{graphics, presented_pixels_, &presented_palette_, pointer});
}

std::string Machine::TextScreen() const {
  if (!vga_.IsText()) return {};
  std::vector<std::string> lines;
  const int columns = vga_.TextColumns();
  for (int row = 0; row < Vga::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      line += static_cast<char>(memory_.Read(kTextMemory + 2 * (row * columns + column)));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace hexavarion
