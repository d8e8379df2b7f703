#include "machine/sound_card.h"

#include <algorithm>
#include <array>

namespace hexavarion {
namespace {

constexpr uint16_t kMixerIndex = 0x04;
constexpr uint16_t kMixerData = 0x05;
constexpr uint16_t kDspReset = 0x06;
constexpr uint16_t kDspReadData = 0x0A;
constexpr uint16_t kDspWrite = 0x0C;
constexpr uint16_t kDspReadStatus = 0x0E;

constexpr std::array kPorts = {kMixerIndex, kMixerData, kDspReset, kDspReadData, kDspWrite, kDspReadStatus};

// Status bit 7; the other bits of the status ports are not driven and read as 1.
constexpr uint8_t kStatusBit = 0x80;
constexpr uint8_t kUndrivenBits = 0x7F;

constexpr int kFullLevel = 15;

}  // namespace

SoundCard::SoundCard(IoBus& bus, DmaController& dma, Host& host) : dma_(dma), host_(host) {
  for (const uint16_t offset : kPorts) bus.Map(kBase + offset, kBase + offset, *this);
}

uint8_t SoundCard::In(uint16_t port) {
  switch (port - kBase) {
    case kMixerData:
      return mixer_.ReadData();
    case kDspReadData:
      return dsp_.Read();
    case kDspWrite:
      return kUndrivenBits;  // bit 7 clear: the DSP takes a byte at once
    case kDspReadStatus:
      return dsp_.DataWaiting() ? kStatusBit | kUndrivenBits : kUndrivenBits;
    default:
      return 0xFF;  // the index and reset ports are write-only
  }
}

void SoundCard::Out(uint16_t port, uint8_t value) {
  switch (port - kBase) {
    case kMixerIndex:
      mixer_.SelectRegister(value);
      return;
    case kMixerData:
      mixer_.WriteData(value);
      return;
    case kDspReset:
      Handle(dsp_.WriteReset(value));
      return;
    case kDspWrite:
      Handle(dsp_.Write(value));
      return;
    default:
      return;
  }
}

void SoundCard::Handle(const DspEvent& event) {
  switch (event.kind) {
    case DspEvent::Kind::None:
      return;
    case DspEvent::Kind::Reset:
      transfer_.running = false;
      return;
    case DspEvent::Kind::StartTransfer:
      // A new transfer replaces a running one: the DSP starts its count afresh.
      transfer_ = Transfer{
          .running = true,
          .begun = false,
          .direction = event.direction,
          .remaining_bytes = event.length_bytes,
          .period = event.period,
          .next_due = EmuTime{0},
          .rate_hz = static_cast<uint32_t>(std::chrono::seconds(1) / event.period),
          .number = ++transfers_started_,
          .programming = dma_.Programming(kDmaChannel),
      };
      return;
  }
}

void SoundCard::Advance(EmuTime now) {
  if (!transfer_.running) return;
  if (!transfer_.begun) {
    transfer_.begun = true;
    transfer_.next_due = now;
  }
  if (dsp_.Halted()) {
    // A halted transfer keeps its place; its clock resumes when it continues.
    transfer_.next_due = std::max(transfer_.next_due, now);
    return;
  }
  played_.clear();
  while (transfer_.running && transfer_.next_due <= now) {
    MoveOneByte();
    transfer_.next_due += transfer_.period;
  }
  if (played_.empty()) return;
  host_.PlayAudio(AudioChunk{transfer_.rate_hz, transfer_.number, played_, mixer_.OutputFilter()});
}

void SoundCard::MoveOneByte() {
  if (dma_.Programming(kDmaChannel) != transfer_.programming) {
    transfer_.running = false;  // the channel was set up anew under the transfer
    return;
  }
  if (transfer_.direction == TransferDirection::Output) {
    const std::optional<uint8_t> sample = dma_.ReadForDevice(kDmaChannel);
    if (!sample) {
      transfer_.running = false;
      return;
    }
    played_.push_back(Heard(*sample));
  } else if (!dma_.WriteForDevice(kDmaChannel, Dsp::kSilence)) {  // nothing plugged into the input
    transfer_.running = false;
    return;
  }
  if (--transfer_.remaining_bytes == 0) transfer_.running = false;
}

uint8_t SoundCard::Heard(uint8_t sample) const {
  if (!dsp_.SpeakerOn()) return Dsp::kSilence;
  // The master volume scales the wave around its middle: level 15 passes it unchanged.
  const int centred = sample - Dsp::kSilence;
  return static_cast<uint8_t>(Dsp::kSilence + centred * mixer_.MasterLevel() / kFullLevel);
}

}  // namespace hexavarion
