// Single-cycle DMA transfers through the first 8237 controller and the DSP.
#include "sound/dma.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/text_output.h"
#include "sound/blaster.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

struct DmaChannelPorts {
  uint16_t address;
  uint16_t count;
  uint16_t page;
  uint8_t play_mode;    // 48h + channel: single transfer, address up, memory to device
  uint8_t record_mode;  // 44h + channel: the same, device to memory
};

constexpr std::array<DmaChannelPorts, 4> kDmaChannels = {{
    {0x00, 0x01, 0x87, 0x48, 0x44},
    {0x02, 0x03, 0x83, 0x49, 0x45},
    {0x04, 0x05, 0x81, 0x4A, 0x46},
    {0x06, 0x07, 0x82, 0x4B, 0x47},
}};

constexpr uint16_t kSingleMaskPort = 0x0A;  // channel + 4 masks it, the channel alone unmasks
constexpr uint16_t kModePort = 0x0B;
constexpr uint16_t kClearFlipFlopPort = 0x0C;

constexpr int16_t kSetTimeConstant = 0x40;
constexpr int16_t kSetBlockSize = 0x48;

// Past the time a transfer takes at its rate, the card may begin it up to a service period
// late; 50 ms more is ample, and short enough not to be noticed when it never ends.
constexpr EmuTime kTransferMargin = 50ms;

// Where playback and recording differ.
struct Direction {
  uint8_t DmaChannelPorts::*mode;  // the mode byte's column of the channel table
  bool tells_bad_channel;          // prints the message for a channel above 3
  int32_t fastest_normal_rate;     // faster rates take the high-speed path
  int16_t normal_command;          // 8-bit single-cycle transfer
  int16_t high_speed_command;
  bool rounds_real_time_constant;  // the high-speed TC from a real division, rounded
  std::string_view too_old_message;
};

constexpr Direction kPlay{&DmaChannelPorts::play_mode, true, 22999, 0x14, 0x91, false,
                          "You need a Sound Blaster with a DSP v3.x+ to play at high speed."};
constexpr Direction kRecord{&DmaChannelPorts::record_mode, false, 23000, 0x24, 0x99, true,
                            "You need a Sound Blaster with a DSP 3.x+ to record at high speed."};

// TC = 256 - 1 MHz \ rate: 8000 Hz gives 131 (83h); 3000 Hz gives -77, sent as B3h.
int16_t NormalTimeConstant(int32_t rate) { return static_cast<int16_t>(256 - 1000000 / rate); }

// The high byte of 65536 - 256 MHz / rate: 44100 Hz gives 59732 (E954h), TC E9h. Recording
// divides in real numbers and rounds to even (59731 there); playback drops the remainder.
int16_t HighSpeedTimeConstant(int32_t rate, bool real_division) {
  const int32_t value = real_division ? static_cast<int32_t>(std::nearbyint(65536.0 - 256000000.0 / rate))
                                      : 65536 - 256000000 / rate;
  return static_cast<int16_t>((value & 0xFFFF) / 256);
}

void ExpectEnd(Program& p, int32_t length, int16_t time_constant) {
  if (p.sound.card_silent) {
    p.sound.transfer_deadline.reset();  // the DSP took nothing: nothing plays
    return;
  }
  // Both paths sample every (256 - TC) us.
  const EmuTime period = std::chrono::microseconds(256 - (time_constant & 0xFF));
  p.sound.transfer_deadline = p.machine.Now() + period * length + kTransferMargin;
}

void StartTransfer(Program& p, const Direction& direction, int32_t segment, int32_t offset, int32_t length,
                   int32_t rate) {
  const int32_t n = length - 1;
  const int32_t linear = segment * 16 + offset;
  if (p.sound.SbDma < 0 || p.sound.SbDma > 3) {
    if (direction.tells_bad_channel) PrintText(p, "DMA channels 0-3 only are supported.", LineBreak::Yes);
    p.sound.transfer_deadline.reset();
    return;
  }
  const DmaChannelPorts& channel = kDmaChannels[static_cast<size_t>(p.sound.SbDma)];
  p.sound.DmaCountPort = static_cast<int16_t>(channel.count);
  Machine& m = p.machine;
  m.Out8(kSingleMaskPort, static_cast<uint8_t>(p.sound.SbDma + 4));
  m.Out8(kClearFlipFlopPort, 0x00);
  m.Out8(kModePort, channel.*direction.mode);
  m.Out8(channel.address, static_cast<uint8_t>(linear & 0xFF));
  m.Out8(channel.address, static_cast<uint8_t>((linear & 0xFFFF) / 256));
  m.Out8(channel.page, static_cast<uint8_t>((linear / 65536) & 0x0F));
  m.Out8(channel.count, static_cast<uint8_t>(n & 0xFF));
  m.Out8(channel.count, static_cast<uint8_t>((n & 0xFFFF) / 256));
  m.Out8(kSingleMaskPort, static_cast<uint8_t>(p.sound.SbDma));

  const int16_t n_low = static_cast<int16_t>(n & 0xFF);
  const int16_t n_high = static_cast<int16_t>((n & 0xFFFF) / 256);
  if (rate <= direction.fastest_normal_rate) {
    const int16_t tc = NormalTimeConstant(rate);
    WriteDsp(p, kSetTimeConstant);
    WriteDsp(p, tc);
    WriteDsp(p, direction.normal_command);
    WriteDsp(p, n_low);
    WriteDsp(p, n_high);
    ExpectEnd(p, length, tc);
    return;
  }
  if (DspVersion(p) < 3.0f) {
    PrintText(p, direction.too_old_message, LineBreak::Yes);
    p.sound.transfer_deadline.reset();  // the DSP was told nothing: no transfer runs
    return;
  }
  const int16_t tc = HighSpeedTimeConstant(rate, direction.rounds_real_time_constant);
  WriteDsp(p, kSetTimeConstant);
  WriteDsp(p, tc);
  WriteDsp(p, kSetBlockSize);
  WriteDsp(p, n_low);
  WriteDsp(p, n_high);
  WriteDsp(p, direction.high_speed_command);
  ExpectEnd(p, length, tc);
}

void TransferDidNotEnd(Program& p) {
  if (p.sound.transfer_reported) return;
  p.sound.transfer_reported = true;
  p.machine.Diagnostic("A sound on DMA channel " + std::to_string(p.sound.SbDma) +
                       " did not end (BLASTER D setting): going on without waiting for it.");
}

}  // namespace

void DmaPlay(Program& p, int32_t segment, int32_t offset, int32_t length, int32_t rate) {
  StartTransfer(p, kPlay, segment, offset, length, rate);
}

void DmaRecord(Program& p, int32_t segment, int32_t offset, int32_t length, int32_t rate) {
  StartTransfer(p, kRecord, segment, offset, length, rate);
}

int16_t DmaDone(Program& p) {
  // The flip-flop gives the low byte, then the high byte of the channel's current count.
  const uint16_t port = static_cast<uint16_t>(p.sound.DmaCountPort);
  const uint8_t low = p.machine.In8(port);
  const uint8_t high = p.machine.In8(port);
  if (low == 0xFF && high == 0xFF) return -1;  // run down past 0 to FFFFh: terminal count
  // Nothing started (no transfer yet, a refused channel, no card) leaves nothing to wait for.
  if (!p.sound.transfer_deadline) return -1;
  if (p.machine.Now() < *p.sound.transfer_deadline) return 0;
  TransferDidNotEnd(p);
  return -1;
}

}  // namespace hexavarion
