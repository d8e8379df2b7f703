#pragma once
// Stand-ins for the sound tests: a port device that records what the program writes and
// answers reads from a script, and a machine with the program state around it.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/script/script_host.h"
#include "machine/machine.h"
#include "program/program.h"
#include "temp_folder.h"

namespace hexavarion {

struct PortWrite {
  uint16_t port = 0;
  uint8_t value = 0;
  friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const PortWrite& w) {
  return out << std::hex << "OUT " << w.port << "h," << int{w.value} << "h";
}

// Records every write; a read takes the next scripted byte of its port, else the port's
// standing answer, else FFh.
class PortRecorder : public IoDevice {
 public:
  uint8_t In(uint16_t port) override {
    reads.push_back(port);
    auto& queue = scripted[port];
    if (!queue.empty()) {
      const uint8_t value = queue.front();
      queue.pop_front();
      return value;
    }
    const auto it = standing.find(port);
    return it == standing.end() ? 0xFF : it->second;
  }
  void Out(uint16_t port, uint8_t value) override { writes.push_back({port, value}); }

  std::vector<PortWrite> WritesTo(uint16_t first, uint16_t last) const {
    std::vector<PortWrite> out;
    for (const PortWrite& w : writes) {
      if (w.port >= first && w.port <= last) out.push_back(w);
    }
    return out;
  }

  std::vector<PortWrite> writes;
  std::vector<uint16_t> reads;
  std::map<uint16_t, std::deque<uint8_t>> scripted;
  std::map<uint16_t, uint8_t> standing;
};

// A DSP that always takes a byte and always offers one: write status 00h, read status 80h.
inline void AnswerAsDsp(PortRecorder& recorder, uint16_t base) {
  recorder.standing[base + 0x0C] = 0x00;
  recorder.standing[base + 0x0E] = 0x80;
}

// A machine with the game's settings for the card it carries: BLASTER A220 I5 D1.
struct SoundRig {
  explicit SoundRig(ScriptHost::Options options = {}, std::vector<std::filesystem::path> folders = {})
      : host(std::move(options)), machine(host, MachineOptions{true, std::move(folders)}), p(machine) {
    p.sound.SbBase = 0x220;
    p.sound.SbIrq = 5;
    p.sound.SbDma = 1;
    // A string made first: assigned a literal here, GCC 12 at -O3 reports an overlap of the
    // copy that cannot happen (-Wrestrict).
    p.SoundFlag = std::string("Y");
  }
  // Lets emulated time pass, as a busy loop of the game would.
  void Wait(EmuTime time) { machine.Charge(Work::SpinIteration, static_cast<uint64_t>(time / CostOf(Work::SpinIteration))); }

  ScriptHost host;
  Machine machine;
  Program p;
};

// Writes a WAV file: 44 header bytes (their content is never read, so "RIFF" and zeros)
// followed by the samples.
inline void WriteWav(const std::filesystem::path& path, const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> bytes(44, 0);
  bytes[0] = 'R';
  bytes[1] = 'I';
  bytes[2] = 'F';
  bytes[3] = 'F';
  bytes.insert(bytes.end(), samples.begin(), samples.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Samples that tell their position: i mod 251 plus 1, never 00h (the zero filling) and
// repeating out of step with the 32767-byte chunks.
inline std::vector<uint8_t> CountingSamples(size_t count) {
  std::vector<uint8_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(i % 251 + 1);
  return samples;
}

}  // namespace hexavarion
