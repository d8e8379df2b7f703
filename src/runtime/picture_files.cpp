// Palette files, read as text records straight into the DAC, and screen image files, loaded
// straight into the graphics memory.
#include "runtime/picture_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/dac_ports.h"
#include "runtime/error_report.h"

namespace hexavarion {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfText = 0x1A;  // DOS's end-of-file mark in text files
constexpr int kEnd = -1;              // no character left

constexpr int kPaletteEntries = 256;

constexpr size_t kImageHeaderBytes = 7;  // marker FDh, segment, offset, length L
constexpr size_t kImageGreatestLength = 0xFFFF;

// Reads a text file record by record as the game's sequential input does, the file a block at
// a time. A record ends at a carriage return (a line feed right after it belongs to it) or at
// a comma; the text ends at the file's end or at DOS's end-of-file mark.
class RecordReader {
 public:
  explicit RecordReader(const DosFile& file) : file_(file) {}

  // The next record into `record`; false when the text ended before it began.
  bool Next(std::string& record) {
    record.clear();
    int c = Get();
    while (c == ' ' || c == '\t') c = Get();
    if (c == kEnd) return false;
    if (c == '"') {
      for (c = Get(); c != kEnd && c != '"'; c = Get()) record += static_cast<char>(c);
      // Whatever follows the closing quote up to the record's end is not part of it.
      if (c == '"') c = Get();
      while (c != kEnd && c != ',' && c != kCarriageReturn) c = Get();
    } else {
      for (; c != kEnd && c != ',' && c != kCarriageReturn; c = Get()) record += static_cast<char>(c);
      record.erase(record.find_last_not_of(' ') + 1);
    }
    if (c == kCarriageReturn) TakeLineFeed();
    return true;
  }

  size_t Consumed() const { return position_; }

 private:
  static constexpr size_t kBlockBytes = 4096;

  // The byte at the reading position, or kEnd where the text has ended.
  int Peek() {
    if (position_ - block_start_ >= block_.size()) {
      block_start_ = position_;
      block_.resize(kBlockBytes);
      block_.resize(position_ < file_.Size() ? file_.ReadAt(static_cast<uint32_t>(position_), block_) : 0);
      if (block_.empty()) return kEnd;
    }
    const uint8_t byte = block_[position_ - block_start_];
    return byte == kEndOfText ? kEnd : byte;
  }

  void SkipZeros() {
    while (Peek() == 0) ++position_;
  }

  // The next character that counts: zero bytes are dropped, and so is a line feed that does
  // not follow a record's carriage return, together with a carriage return right after it.
  int Get() {
    for (;;) {
      SkipZeros();
      const int byte = Peek();
      if (byte == kEnd) return kEnd;
      ++position_;
      if (byte != kLineFeed) return byte;
      SkipZeros();
      if (Peek() == kCarriageReturn) ++position_;
    }
  }

  void TakeLineFeed() {
    SkipZeros();
    if (Peek() == kLineFeed) ++position_;
  }

  const DosFile& file_;
  std::vector<uint8_t> block_;
  size_t block_start_ = 0;
  size_t position_ = 0;
};

// Characters `first` (from 1) to `last` of the record; shorter or empty where the record ends.
std::string_view Field(std::string_view record, size_t first, size_t last) {
  if (first > record.size()) return {};
  return record.substr(first - 1, last - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field as a number: blanks, tabs and line ends inside are ignored; a sign, digits and a
// fractional part are read as far as they go; the result is rounded down; no digits give 0.
int32_t FieldValue(std::string_view field) {
  std::string number;
  for (const char c : field) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') number += c;
  }
  size_t i = 0;
  const bool negative = i < number.size() && number[i] == '-';
  if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
  int64_t whole = 0;
  for (; i < number.size() && IsDigit(number[i]); ++i) whole = 10 * whole + (number[i] - '0');
  bool fraction = false;
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && IsDigit(number[i]); ++i) fraction = fraction || number[i] != '0';
  }
  if (!negative) return static_cast<int32_t>(whole);
  return static_cast<int32_t>(fraction ? -whole - 1 : -whole);
}

// The file by name, or the error report: "File not found", or "Device I/O error" for one that
// is there but cannot be read.
DosFile OpenOrReport(Program& p, std::string_view name) {
  OpenedFile opened = p.machine.OpenFile(name);
  if (!opened.file) ReportError(p, opened.unreadable ? RuntimeError::DeviceIoError : RuntimeError::FileNotFound);
  return std::move(*opened.file);
}

}  // namespace

void LoadPalette(Program& p, std::string_view name) {
  const DosFile file = OpenOrReport(p, name);
  RecordReader reader(file);
  std::string record;
  for (int index = 0; index < kPaletteEntries; ++index) {
    const size_t before = reader.Consumed();
    const bool read = reader.Next(record);
    p.machine.ChargeFileRead(reader.Consumed() - before);
    if (!read) ReportError(p, RuntimeError::InputPastEndOfFile);
    const int32_t red = FieldValue(Field(record, 1, 3));
    const int32_t green = FieldValue(Field(record, 4, 6));
    const int32_t blue = FieldValue(Field(record, 8, 10));
    // Each entry goes to the DAC as soon as its record is read, the low byte of each value;
    // the DAC itself keeps six bits of it.
    WriteDacEntry(p.machine, static_cast<uint8_t>(index), static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                  static_cast<uint8_t>(blue));
  }
}

void LoadImage(Program& p, std::string_view name) {
  const DosFile file = OpenOrReport(p, name);
  // All the loader can use: the header and the greatest length it can name.
  std::vector<uint8_t> head(kImageHeaderBytes + kImageGreatestLength);
  head.resize(file.ReadAt(0, head));
  const std::span<const uint8_t> bytes = head;
  if (bytes.size() < kImageHeaderBytes) {
    p.machine.ChargeFileRead(bytes.size());
    ReportError(p, RuntimeError::BadFileMode);
  }
  // The marker, segment and offset (bytes 0 to 4) are not used; bytes 5 and 6 hold L.
  const size_t length = bytes[5] | (size_t{bytes[6]} << 8);
  const std::span<const uint8_t> data = bytes.subspan(kImageHeaderBytes);
  const size_t present = std::min(length, data.size());
  p.machine.ChargeFileRead(kImageHeaderBytes + present);
  // Quirk: the picture loads one byte to the right (data byte k to screen byte k + 1), as
  // the original's. L is at most 65535, so the last byte lands at
  // 65535 at most, inside the 64 KiB window.
  std::copy_n(data.begin(), present, p.machine.Screen().begin() + 1);
  p.machine.Charge(Work::ScreenByte, present);
  if (data.size() < length) ReportError(p, RuntimeError::BadFileMode);
}

}  // namespace hexavarion
