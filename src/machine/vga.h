#pragma once
// The VGA adapter as the game uses it: three display modes, the DAC with its 256 colour
// registers behind ports 3C7h/3C8h/3C9h, and the character generator.
#include <array>
#include <cstdint>

#include "machine/io_bus.h"
#include "machine/memory.h"

namespace hexavarion {

// The display modes the game uses, by their BIOS numbers (interrupt 10h, function 00h).
enum class DisplayMode : uint8_t {
  Text40x25 = 0x01,       // colour text, 40 columns
  Text80x25 = 0x03,       // colour text, 80 columns: the mode DOS starts programs in
  Mono640x200 = 0x06,     // 640 by 200 in two colours, an 80-column text grid
  Graphics320x200 = 0x13,  // 320 by 200 in 256 colours, one byte a pixel at A0000h
};

struct Rgb6 {
  uint8_t red = 0;    // 0..63, as the DAC holds it
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

using Palette = std::array<Rgb6, 256>;

// A DAC intensity (0..63) as the 8 bits a screen of today takes: 0 stays 0, 63 gives 255.
constexpr uint8_t Widen6To8(uint8_t six_bits) { return static_cast<uint8_t>((six_bits << 2) | (six_bits >> 4)); }

// The palette the BIOS loads at a switch to mode 13h: the 16 standard colours, 16 greys,
// 216 colours in nine rings of 24 hues, and 8 blacks.
Palette DefaultPalette();

class Vga : public IoDevice {
 public:
  static constexpr uint16_t kDacReadIndex = 0x3C7;
  static constexpr uint16_t kDacWriteIndex = 0x3C8;
  static constexpr uint16_t kDacData = 0x3C9;

  Vga(IoBus& bus, Memory& memory);

  // Switches the mode as the BIOS does: mode 13h clears its 64 KiB and loads the default
  // palette; the text modes clear the text page. Setting the mode already set does nothing.
  void SetMode(DisplayMode mode);
  DisplayMode Mode() const { return mode_; }
  bool IsText() const { return mode_ == DisplayMode::Text40x25 || mode_ == DisplayMode::Text80x25; }
  // The columns of the mode's text grid: 40 in modes 01h and 13h, 80 in 03h and 06h.
  int TextColumns() const;
  static constexpr int kTextRows = 25;

  const Palette& Colours() const { return dac_; }

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  void ClearTextPage();

  Memory& memory_;
  DisplayMode mode_ = DisplayMode::Text80x25;
  Palette dac_{};
  uint8_t write_index_ = 0;
  uint8_t read_index_ = 0;
  uint8_t write_component_ = 0;  // 0 red, 1 green, 2 blue of the entry at write_index_
  uint8_t read_component_ = 0;
};

}  // namespace hexavarion
