#pragma once
// A look at every palette entry the program writes through the DAC, with when: it sits on
// the bus in place of the VGA's DAC ports and hands every access on to the VGA.
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "machine/testing/machine_probe.h"

namespace hexavarion::testing {

struct DacWrite {
  EmuTime at{0};
  uint8_t entry = 0;
  Rgb6 colour;
};

class DacWatch : public IoDevice {
 public:
  // Puts a watch on the machine's DAC ports; it must outlive the machine's run.
  static std::shared_ptr<DacWatch> On(Machine& m) {
    auto watch = std::make_shared<DacWatch>(m);
    MachineProbe(m).MapDevice(Vga::kDacReadIndex, Vga::kDacData, *watch);
    return watch;
  }

  explicit DacWatch(Machine& m) : machine_(m) {}

  uint8_t In(uint16_t port) override { return machine_.Video().In(port); }
  void Out(uint16_t port, uint8_t value) override {
    machine_.Video().Out(port, value);
    if (port == Vga::kDacWriteIndex) {
      entry_ = value;
      component_ = 0;
    }
    if (port != Vga::kDacData) return;
    // The VGA has taken the component; once the entry is whole, it is one write.
    if (++component_ < 3) return;
    writes.push_back({machine_.Now(), entry_, machine_.Video().Colours()[entry_]});
    component_ = 0;
    ++entry_;
  }

  // The writes to one entry, in order.
  std::vector<DacWrite> To(uint8_t entry) const {
    std::vector<DacWrite> out;
    for (const DacWrite& w : writes) {
      if (w.entry == entry) out.push_back(w);
    }
    return out;
  }

  std::vector<DacWrite> writes;

 private:
  Machine& machine_;
  uint8_t entry_ = 0;
  int component_ = 0;
};

}  // namespace hexavarion::testing
