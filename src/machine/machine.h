#pragma once
// The PC the game believes it runs on. Deterministic: everything it does follows from the
// work the game charges to its clock and the input the host hands it at service points.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dma_controller.h"
#include "machine/files.h"
#include "machine/host.h"
#include "machine/int33_driver.h"
#include "machine/io_bus.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "machine/sound_card.h"
#include "machine/time.h"
#include "machine/vga.h"
#include "machine/work_costs.h"

namespace hexavarion {

// One piece of input as the host hands it in at a service point.
struct HostInput {
  enum class Kind : uint8_t { Move, Buttons, Key, PowerOff };
  Kind kind = Kind::Move;
  int x = 0;  // Move: driver units
  int y = 0;
  uint8_t buttons = 0;  // Buttons: bit 0 left, 1 right, 2 middle
  Key key{};            // Key
  static HostInput Move(int x, int y) { return {Kind::Move, x, y, 0, {}}; }
  static HostInput Buttons(uint8_t mask) { return {Kind::Buttons, 0, 0, mask, {}}; }
  static HostInput Typed(Key key) { return {Kind::Key, 0, 0, 0, key}; }
  static HostInput PowerOff() { return {Kind::PowerOff, 0, 0, 0, {}}; }
  friend bool operator==(const HostInput&, const HostInput&) = default;
};

// Sees the input the host hands in, before the machine takes it: a session's recording
// writes it down, a replay keeps the real input out.
class InputTap {
 public:
  virtual ~InputTap() = default;
  // `at` is the machine's time; false keeps the input from the machine.
  virtual bool Take(EmuTime at, const HostInput& input) = 0;
};

struct MachineOptions {
  bool mouse_installed = true;
  // Where files are looked up, in order: usually the current directory, then the data folder.
  std::vector<std::filesystem::path> file_folders;
};

class Machine {
 public:
  static constexpr EmuTime kServicePeriod = std::chrono::milliseconds(1);
  static constexpr int kRetracesPerSecond = 70;

  Machine(Host& host, MachineOptions options);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Memory, by physical address, and the 64 KiB of mode 13h at A0000h.
  std::span<uint8_t> Ram() { return memory_.Bytes(); }
  std::span<uint8_t> Screen() { return memory_.Graphics(); }
  Memory& Mem() { return memory_; }

  // IN and OUT, each charged as one bus cycle.
  uint8_t In8(uint16_t port);
  void Out8(uint16_t port, uint8_t value);

  // Software interrupt 33h, the mouse driver.
  void Int33(MouseRegisters& regs);

  // The BIOS keyboard service without waiting: the oldest key, or nothing.
  std::optional<Key> ReadKeyboard();
  // Drops every waiting key (the error report does this before it waits).
  void FlushKeyboard();

  // The video BIOS.
  void SetDisplayMode(DisplayMode mode);
  Vga& Video() { return vga_; }
  const Vga& Video() const { return vga_; }

  // DOS: the environment, the time of day, files by bare name.
  std::optional<std::string> Environment(std::string_view name) const;
  double SecondsSinceMidnight() const;
  OpenedFile OpenFile(std::string_view name);
  // Each file the program could not open, with the folders searched, for the host to tell.
  const std::vector<std::string>& FileProblems() const { return file_problems_; }
  // Charges reading `count` bytes of an open file.
  void ChargeFileRead(size_t count) { Charge(Work::FileByte, count); }
  // DOS's terminate: ends the program with the status; the text screen (in a text mode) goes
  // to standard output, `errors` to standard error. Unwinds to main as ProgramEnd.
  [[noreturn]] void Terminate(int status, std::string errors = {});
  // A line for the user outside the game's screen (standard error on the real host).
  void Diagnostic(std::string_view line) { host_.Diagnostic(line); }

  // Emulated time. Every access above charges its cost; the game charges its own busy
  // loops with Spin. Passing a service point advances the devices and lets the host sync.
  void Charge(Work work, uint64_t count = 1);
  void Spin(uint64_t iterations) { Charge(Work::SpinIteration, iterations); }
  EmuTime Now() const { return now_; }

  // What the host hands in at Sync, through the tap when there is one.
  void HostMouseMoved(int x, int y) { Hand(HostInput::Move(x, y)); }
  void HostMouseButtons(uint8_t mask) { Hand(HostInput::Buttons(mask)); }
  void HostKeyTyped(Key key) { Hand(HostInput::Typed(key)); }
  // The window's close button: the program ends at the next service point, with status 0.
  void HostPowerOff() { Hand(HostInput::PowerOff()); }
  // The tap sees each of the above first (none by default; it must outlive its use).
  void SetInputTap(InputTap* tap) { tap_ = tap; }
  // Takes the input past the tap: how a replay hands in what was recorded.
  void Apply(const HostInput& input);

  // The text screen's lines, trailing blanks and empty lines at the end removed.
  std::string TextScreen() const;
  PointerState Pointer() const { return mouse_.Pointer(); }

 private:
  // The devices themselves are reached only through the test probe.
  friend class MachineProbe;

  void ServicePoint();
  void Hand(const HostInput& input) {
    if (!tap_ || tap_->Take(now_, input)) Apply(input);
  }
  void PresentIfChanged();

  Host& host_;
  MachineOptions options_;
  FileLookup files_;
  Memory memory_;
  IoBus bus_;
  Vga vga_;
  Keyboard keyboard_;
  Int33Driver mouse_;
  DmaController dma_;
  SoundCard sound_card_;

  EmuTime now_{0};
  EmuTime next_service_{kServicePeriod};
  uint64_t retraces_ = 0;
  bool power_off_ = false;
  InputTap* tap_ = nullptr;
  std::vector<std::string> file_problems_;

  // The last frame handed to the host, to present only what changed.
  bool presented_any_ = false;
  bool presented_graphics_ = false;
  std::vector<uint8_t> presented_pixels_ = std::vector<uint8_t>(kScreenPixels);
  Palette presented_palette_{};
  PointerState presented_pointer_{};
};

}  // namespace hexavarion
