#pragma once
// One input through one of the game's readers, on a fresh machine under a scripted host: the
// palette reader, the image reader, the BLASTER reader and PlayWav. Each run says what went
// wrong, or nothing when the game behaved. The fuzz targets abort on a complaint; the
// regression test replays the kept inputs through the same runs.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/script/script_host.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "machine/testing/machine_probe.h"
#include "program/program.h"
#include "runtime/picture_files.h"
#include "runtime/screen.h"
#include "sound/blaster.h"
#include "sound/dma.h"
#include "sound/mixer.h"
#include "sound/wav.h"

namespace hexavarion::fuzzing {

using namespace std::chrono_literals;

// What an input made the game do wrong; empty when it behaved.
using Complaint = std::string;

// The exit statuses of the error report, the runtime error numbers.
constexpr int kBadFileMode = 54;
constexpr int kInputPastEndOfFile = 62;

constexpr size_t kImageHeaderBytes = 7;
constexpr size_t kWavHeaderBytes = 44;
constexpr int32_t kWavRate_hz = 8000;

inline void WriteInput(const std::filesystem::path& path, std::span<const uint8_t> input) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// A host whose run ends at `limit` of emulated time, well past what a sound input needs, so
// a reader that never returns shows as a timed-out run. It types a key whenever none waits:
// the readers take none, and the error report's wait for a key then ends at once.
inline ScriptHost::Options Limited(EmuTime limit, std::map<std::string, std::string> environment = {}) {
  ScriptHost::Options options;
  options.time_limit = limit;
  options.environment = std::move(environment);
  return options;
}

inline void KeepAKeyWaiting(ScriptHost& host) {
  host.EverySync([](Machine& m) {
    if (MachineProbe(m).Keys().Waiting() == 0) m.HostKeyTyped(Key{' ', 0x39});
  });
}

// How a run that unwound as the end of the program ended: a time-out, or the error report
// with a status other than `expected`, is a complaint.
inline Complaint JudgeEnd(const ScriptHost& host, const ProgramEnd& end, int expected, std::string_view what) {
  if (host.TimedOut()) return std::string(what) + " did not return within the run's time limit";
  if (end.status != expected) {
    return std::string(what) + " ended the program with status " + std::to_string(end.status) + ": " + end.errors;
  }
  return {};
}

// The first byte of memory that differs from `expected`, as a complaint.
inline Complaint ChangedMemory(Machine& machine, const std::vector<uint8_t>& expected, std::string_view what) {
  const std::span<const uint8_t> ram = machine.Ram();
  const auto [found, wanted] = std::ranges::mismatch(ram, expected);
  if (found == ram.end()) return {};
  const auto address = static_cast<unsigned long>(found - ram.begin());
  return std::string(what) + " left byte " + std::to_string(*found) + " at physical address " +
         std::to_string(address) + " where " + std::to_string(*wanted) + " belongs";
}

// A machine in mode 13h that reads its files from `folder`, with a key always waiting so
// that an error report ends; the picture readers' runs start from it.
struct PictureRun {
  explicit PictureRun(const std::filesystem::path& folder)
      : host(Limited(5s)),
        machine(host, MachineOptions{.mouse_installed = true, .file_folders = {folder}}),
        p(machine) {
    KeepAKeyWaiting(host);
    SetScreenMode(p, 13);
  }
  ScriptHost host;
  Machine machine;
  Program p;
};

// LoadPalette returns having changed no memory, or ends with "Input past end of file".
inline Complaint RunPalette(const std::filesystem::path& folder, std::span<const uint8_t> input) {
  WriteInput(folder / "fuzz.pal", input);
  PictureRun run(folder);
  ScriptHost& host = run.host;
  Machine& machine = run.machine;
  Program& p = run.p;
  const std::vector<uint8_t> before(machine.Ram().begin(), machine.Ram().end());
  try {
    LoadPalette(p, "FUZZ.PAL");
  } catch (const ProgramEnd& end) {
    return JudgeEnd(host, end, kInputPastEndOfFile, "LoadPalette");
  }
  // The colours go to the DAC only; memory, the screen too, stays as it was.
  return ChangedMemory(machine, before, "LoadPalette");
}

// LoadImage puts data byte k at screen byte k + 1 and touches nothing else, or ends with
// "Bad file mode" when the file is shorter than its header or its length.
inline Complaint RunImage(const std::filesystem::path& folder, std::span<const uint8_t> input) {
  WriteInput(folder / "fuzz.bsv", input);
  PictureRun run(folder);
  ScriptHost& host = run.host;
  Machine& machine = run.machine;
  Program& p = run.p;
  const bool complete = input.size() >= kImageHeaderBytes &&
                        input.size() >= kImageHeaderBytes + (input[5] | (size_t{input[6]} << 8));
  const std::vector<uint8_t> before(machine.Ram().begin(), machine.Ram().end());
  try {
    LoadImage(p, "FUZZ.BSV");
  } catch (const ProgramEnd& end) {
    if (complete && !host.TimedOut()) return "LoadImage refused a complete file: " + end.errors;
    return JudgeEnd(host, end, kBadFileMode, "LoadImage");
  }
  if (!complete) return "LoadImage returned on a short file";
  // Only physical A0001h to A0000h + L may have changed, to the data bytes: the memory is
  // one array, where a write out of place escapes the address sanitizer.
  const size_t length = input[5] | (size_t{input[6]} << 8);
  std::vector<uint8_t> expected = before;
  std::ranges::copy(input.subspan(kImageHeaderBytes, length), expected.begin() + kGraphicsMemory + 1);
  return ChangedMemory(machine, expected, "LoadImage");
}

// The BLASTER settings as the reader is to find them, worked out the plain way: each field
// from its last capital letter; a field whose letter is absent stays as it was.
struct BlasterSettings {
  int16_t dma = 0;
  int16_t base = 0;
  int16_t irq = 0;
  friend bool operator==(const BlasterSettings&, const BlasterSettings&) = default;
};

inline int16_t ExpectedDigit(std::string_view value, size_t letter) {
  if (letter + 1 >= value.size()) return 0;
  const char c = value[letter + 1];
  return (c >= '0' && c <= '9') ? static_cast<int16_t>(c - '0') : int16_t{0};
}

inline int16_t ExpectedBase(std::string_view value, size_t letter) {
  int16_t base = 0;
  for (size_t i = letter + 1; i < value.size() && i <= letter + 3; ++i) {
    const std::string_view digits = "0123456789abcdef";
    const char lower = (value[i] >= 'A' && value[i] <= 'F') ? static_cast<char>(value[i] - 'A' + 'a') : value[i];
    const size_t digit = digits.find(lower);
    if (digit == std::string_view::npos) break;
    base = static_cast<int16_t>(base * 16 + static_cast<int16_t>(digit));
  }
  return base;
}

inline BlasterSettings ExpectedSettings(std::string_view value, BlasterSettings before) {
  if (const size_t a = value.rfind('A'); a != std::string_view::npos) before.base = ExpectedBase(value, a);
  if (const size_t i = value.rfind('I'); i != std::string_view::npos) before.irq = ExpectedDigit(value, i);
  if (const size_t d = value.rfind('D'); d != std::string_view::npos) before.dma = ExpectedDigit(value, d);
  return before;
}

// The input is the variable's value, up to its first zero byte as DOS's environment holds it.
inline Complaint RunBlaster(std::span<const uint8_t> input) {
  const auto end = std::ranges::find(input, uint8_t{0});
  const std::string value(input.begin(), end);
  ScriptHost host(Limited(5s, {{"BLASTER", value}}));
  Machine machine(host, MachineOptions{});
  Program p(machine);
  // Values no field can give, so a write where there is no field shows.
  constexpr BlasterSettings kBefore{-21555, -21555, -21555};
  BlasterSettings found = kBefore;
  ReadBlasterSettings(p, found.dma, found.base, found.irq);
  const BlasterSettings expected = ExpectedSettings(value, kBefore);
  if (found == expected) return {};
  return "BLASTER=\"" + value + "\" gave D" + std::to_string(found.dma) + " A" + std::to_string(found.base) + " I" +
         std::to_string(found.irq) + ", expected D" + std::to_string(expected.dma) + " A" +
         std::to_string(expected.base) + " I" + std::to_string(expected.irq);
}

// PlayWav at 8000 Hz on the card of BLASTER A220 I5 D1 with the speaker on and the master
// volume full: every sample after the 44-byte header is played once, in order, and nothing
// else; DmaDone reports the end in time.
inline Complaint RunWav(const std::filesystem::path& folder, std::span<const uint8_t> input) {
  WriteInput(folder / "fuzz.wav", input);
  // 139956 samples (the longest input run) take 17.5 s at 8000 Hz.
  ScriptHost host(Limited(60s));
  Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = {folder}});
  Program p(machine);
  p.sound.SbBase = 0x220;
  p.sound.SbDma = 1;
  p.sound.SbIrq = 5;
  p.SoundFlag = "Y";
  std::vector<uint8_t> before;
  try {
    SetSpeaker(p, -1);
    int16_t right = 15;
    int16_t left = 15;
    MasterVolume(p, right, left, 0);
    before.assign(machine.Ram().begin(), machine.Ram().end());
    PlayWav(p, "FUZZ.WAV", kWavRate_hz);
    // Polls as the match does between the pieces of a score, 10 ms apart.
    while (DmaDone(p) == 0) machine.Spin(static_cast<uint64_t>(10ms / CostOf(Work::SpinIteration)));
    // The last service point hands over the last samples.
    machine.Spin(static_cast<uint64_t>(2ms / CostOf(Work::SpinIteration)));
  } catch (const ProgramEnd& end) {
    return JudgeEnd(host, end, -1, "PlayWav");
  }
  std::vector<uint8_t> played;
  for (const PlayedTransfer& t : host.Transfers()) played.insert(played.end(), t.samples.begin(), t.samples.end());
  const std::span<const uint8_t> samples =
      input.size() > kWavHeaderBytes ? input.subspan(kWavHeaderBytes) : std::span<const uint8_t>{};
  if (!std::ranges::equal(played, samples)) {
    return "PlayWav played " + std::to_string(played.size()) + " samples of a file of " +
           std::to_string(samples.size()) + ", or not the file's";
  }
  for (const std::string& line : host.Diagnostics()) {
    if (line.find("did not end") != std::string::npos) return "PlayWav: " + line;
  }
  // SoundBuffer holds the last chunk, zero-filled; nothing else of memory changed.
  const size_t last_chunk = samples.empty() ? 0 : (samples.size() - 1) / kSoundBufferBytes * kSoundBufferBytes;
  std::vector<uint8_t> expected = before;
  if (!samples.empty()) {
    const auto buffer = expected.begin() + kSoundBufferSegment * 16 + kSoundBufferOffset;
    std::fill_n(buffer, kSoundBufferBytes, uint8_t{0});
    std::ranges::copy(samples.subspan(last_chunk), buffer);
  }
  return ChangedMemory(machine, expected, "PlayWav");
}

}  // namespace hexavarion::fuzzing
