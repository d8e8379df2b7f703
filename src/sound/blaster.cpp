// The BLASTER settings and the DSP's byte protocol.
#include "sound/blaster.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound/sb_ports.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t kStatusBit = 0x80;
constexpr uint8_t kResetAnswer = 0xAA;
constexpr int kResetDelayReads = 4;
constexpr int kBaseDigits = 3;

// A DSP takes a byte or offers one within about 100 us. Polling its status for 10 ms of
// emulated time without a change means there is no DSP at SbBase (an empty bus reads FFh,
// whose bit 7 never clears): the game then goes on without sound rather than hang.
constexpr EmuTime kDspPatience = 10ms;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The hexadecimal number at the start of `digits`, up to the first non-digit; 0 without one.
int16_t ReadHex(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return static_cast<int16_t>(value);
}

// The decimal digit at `position`, or 0 when there is none.
int16_t ReadDigit(std::string_view text, size_t position) {
  if (position >= text.size()) return 0;
  const char c = text[position];
  return (c >= '0' && c <= '9') ? static_cast<int16_t>(c - '0') : int16_t{0};
}

void CardIsSilent(Program& p) {
  p.sound.card_silent = true;
  if (p.sound.card_reported) return;
  p.sound.card_reported = true;
  std::array<char, 8> port{};
  std::snprintf(port.data(), port.size(), "%X", static_cast<unsigned>(static_cast<uint16_t>(p.sound.SbBase)));
  p.machine.Diagnostic("No sound card answers at port " + std::string(port.data()) +
                       "h (BLASTER A setting): playing without sound.");
}

// Polls the status port until its bit 7 is `set`; false when the DSP never gets there.
bool AwaitStatus(Program& p, int16_t status_port, bool set) {
  const EmuTime give_up_at = p.machine.Now() + kDspPatience;
  while (((p.machine.In8(SbPort(p, status_port)) & kStatusBit) != 0) != set) {
    if (p.machine.Now() >= give_up_at) {
      CardIsSilent(p);
      return false;
    }
  }
  return true;
}

}  // namespace

void ReadBlasterSettings(Program& p, int16_t& dma, int16_t& base, int16_t& irq) {
  const std::optional<std::string> value = p.machine.Environment("BLASTER");
  if (!value || value->empty()) return;
  const std::string_view text = *value;
  // Quirk: every position is examined, the digits of other fields too; only capitals start
  // a field, and I and D take one digit.
  for (size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case 'A':
        base = ReadHex(text.substr(i + 1, kBaseDigits));
        break;
      case 'I':
        irq = ReadDigit(text, i + 1);
        break;
      case 'D':
        dma = ReadDigit(text, i + 1);
        break;
      default:
        break;
    }
  }
}

int16_t ResetDsp(Program& p) {
  p.machine.Out8(SbPort(p, kDspResetPort), 1);
  for (int i = 0; i < kResetDelayReads; ++i) p.machine.In8(SbPort(p, kDspResetPort));  // the only delay
  p.machine.Out8(SbPort(p, kDspResetPort), 0);
  const uint8_t status = p.machine.In8(SbPort(p, kDspReadStatusPort));
  const uint8_t data = p.machine.In8(SbPort(p, kDspReadDataPort));
  return ((status & kStatusBit) != 0 && data == kResetAnswer) ? int16_t{-1} : int16_t{0};
}

void WriteDsp(Program& p, int16_t value) {
  if (p.sound.card_silent) return;
  if (!AwaitStatus(p, kDspWritePort, false)) return;
  p.machine.Out8(SbPort(p, kDspWritePort), static_cast<uint8_t>(value & 0xFF));
}

int16_t ReadDsp(Program& p) {
  if (p.sound.card_silent) return 0;
  if (!AwaitStatus(p, kDspReadStatusPort, true)) return 0;
  return p.machine.In8(SbPort(p, kDspReadDataPort));
}

float DspVersion(Program& p) {
  WriteDsp(p, 0xE1);
  const int16_t major = ReadDsp(p);
  const int16_t minor = ReadDsp(p);
  // Quirk: the version is the decimal text "major.minor" read as a number: 3 and 10 give 3.1.
  const std::string text = std::to_string(major) + "." + std::to_string(minor);
  return std::strtof(text.c_str(), nullptr);
}

void SetSpeaker(Program& p, int16_t on) { WriteDsp(p, on != 0 ? 0xD1 : 0xD3); }

void SetDmaRunning(Program& p, int16_t running) { WriteDsp(p, running != 0 ? 0xD4 : 0xD0); }

void PlayByte(Program& p, int16_t sample) {
  WriteDsp(p, 0x10);
  WriteDsp(p, sample);
}

int16_t RecordByte(Program& p) {
  WriteDsp(p, 0x20);
  return ReadDsp(p);
}

}  // namespace hexavarion
