#include "machine/dsp.h"

namespace hexavarion {
namespace {

enum Command : uint8_t {
  kDirectOutput = 0x10,
  kDmaOutput = 0x14,
  kDirectInput = 0x20,
  kDmaInput = 0x24,
  kTimeConstant = 0x40,
  kBlockSize = 0x48,
  kHighSpeedOutput = 0x91,
  kHighSpeedInput = 0x99,
  kHaltDma = 0xD0,
  kSpeakerOn = 0xD1,
  kSpeakerOff = 0xD3,
  kContinueDma = 0xD4,
  kVersion = 0xE1,
};

struct CommandArguments {
  uint8_t command;
  int bytes;
};

// The commands that take bytes after them; every other command takes none.
constexpr std::array kArguments = {
    CommandArguments{kDirectOutput, 1}, CommandArguments{kDmaOutput, 2}, CommandArguments{kDmaInput, 2},
    CommandArguments{kTimeConstant, 1}, CommandArguments{kBlockSize, 2},
};

constexpr int ArgumentBytes(uint8_t command) {
  for (const CommandArguments& entry : kArguments) {
    if (entry.command == command) return entry.bytes;
  }
  return 0;
}

// The DSP's sample clock runs at 1 MHz / (256 - TC): TC 131 gives 8 us x 125 = 8000 Hz.
// The high-speed rate 256 MHz / (65536 - TC x 256) is the same period, (256 - TC) us.
constexpr EmuTime SamplePeriod(uint8_t time_constant) {
  return std::chrono::microseconds(256 - time_constant);
}

}  // namespace

DspEvent Dsp::WriteReset(uint8_t value) {
  const bool high = (value & 0x01) != 0;
  const bool ending = reset_high_ && !high;
  reset_high_ = high;
  if (!ending) return {};
  to_send_.clear();
  to_send_.push_back(kResetAnswer);
  in_command_ = false;
  speaker_on_ = false;
  halted_ = false;
  return DspEvent{DspEvent::Kind::Reset};
}

uint8_t Dsp::Read() {
  if (to_send_.empty()) return last_sent_;
  last_sent_ = to_send_.front();
  to_send_.pop_front();
  return last_sent_;
}

DspEvent Dsp::Write(uint8_t value) {
  if (!in_command_) {
    command_ = value;
    in_command_ = true;
    arguments_wanted_ = ArgumentBytes(value);
    arguments_taken_ = 0;
  } else {
    arguments_[static_cast<size_t>(arguments_taken_++)] = value;
  }
  if (arguments_taken_ < arguments_wanted_) return {};
  in_command_ = false;
  return Execute();
}

DspEvent Dsp::Start(TransferDirection direction, uint32_t length_bytes) {
  halted_ = false;
  return DspEvent{DspEvent::Kind::StartTransfer, direction, length_bytes, SamplePeriod(time_constant_)};
}

DspEvent Dsp::Execute() {
  switch (command_) {
    case kDirectOutput:
      direct_level_ = arguments_[0];
      return {};
    case kDirectInput:
      to_send_.push_back(kSilence);  // nothing is plugged into the input
      return {};
    case kDmaOutput:
      return Start(TransferDirection::Output, Argument16() + 1u);
    case kDmaInput:
      return Start(TransferDirection::Input, Argument16() + 1u);
    case kTimeConstant:
      time_constant_ = arguments_[0];
      return {};
    case kBlockSize:
      block_bytes_ = Argument16() + 1u;
      return {};
    case kHighSpeedOutput:
      return Start(TransferDirection::Output, block_bytes_);
    case kHighSpeedInput:
      return Start(TransferDirection::Input, block_bytes_);
    case kHaltDma:
      halted_ = true;
      return {};
    case kContinueDma:
      halted_ = false;
      return {};
    case kSpeakerOn:
      speaker_on_ = true;
      return {};
    case kSpeakerOff:
      speaker_on_ = false;
      return {};
    case kVersion:
      to_send_.push_back(kMajorVersion);
      to_send_.push_back(kMinorVersion);
      return {};
    default:
      return {};  // a command this DSP does not know is ignored
  }
}

}  // namespace hexavarion
