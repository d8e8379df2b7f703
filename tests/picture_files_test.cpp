// Palette files read record by record into the DAC, and image files loaded into the
// graphics memory one byte to the right; their three failures through the error report.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bytes_read.h"
#include "runtime/picture_files.h"
#include "runtime_fixture.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kInputPastEndOfFile = 62;

// A folder of its own for each test, with the files the test writes into it.
class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override { machine_.emplace(MachineOptions{.mouse_installed = true, .file_folders = {folder_}}); }

  void Write(const std::string& name, const std::string& bytes) const { folder_.Write(name, bytes); }
  // Makes the file `name` that long, a hole of zero bytes after what it holds.
  void Lengthen(const std::string& name, uintmax_t bytes) const { std::filesystem::resize_file(folder_ / name, bytes); }

  TestMachine& T() { return *machine_; }
  Rgb6 Entry(int i) { return T().machine.Video().Colours()[static_cast<size_t>(i)]; }

 private:
  const TempFolder folder_{"hexavarion_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  std::optional<TestMachine> machine_;
};

// 256 CR LF lines: the given ones first, then "01 02  03" (entry (1,2,3)) for the rest.
std::string PaletteText(const std::vector<std::string>& first_lines, std::string_view line_end = "\r\n") {
  std::string text;
  for (size_t i = 0; i < 256; ++i) text += (i < first_lines.size() ? first_lines[i] : "01 02  03") + std::string(line_end);
  return text;
}

TEST_F(PictureFiles, RecordsGiveTheirFieldsByCharacterPosition) {
  struct Case { std::string record; Rgb6 expected; };
  const std::vector<Case> cases = {
      {"12 40 63", {12, 40, 3}},      // A: character 7 ('6') is not read
      {"12  40  63", {12, 40, 63}},   // B
      {"012040 063", {12, 40, 63}},   // C
      {"7  9 11", {7, 27, 0}},        // D: "9 1" is 91, whose low 6 bits are 27; blue beyond the end
      {"1 2 3", {12, 3, 0}},          // shorter than 8 characters: blue 0
      {"", {0, 0, 0}},                // an empty line is black
      {"64 65  66", {0, 1, 2}},       // only the low 6 bits count
      {" \t 12 40 63   ", {12, 40, 3}},  // leading blanks and tabs, trailing blanks dropped
      {"2.9-.5 -1 ", {2, 63, 63}},    // rounded down: -0.5 gives -1, whose low 6 bits are 63
      {"+5 abx    ", {5, 0, 0}},      // no digits give 0
      {"12 40 63991", {12, 40, 15}},  // nothing after character 10: blue "399", low 6 bits 15
      {std::string("1\0" "2 40 63", 9), {12, 40, 3}},  // a zero byte is dropped
      {"12\n 40 63", {12, 40, 3}},    // a line feed not after a CR is dropped, the record goes on
      {"1\n\r2 40 63", {12, 40, 3}},  // and a CR right after it is dropped too
      {"\n12 40 63", {12, 40, 3}},     // a leading one as well
      {"\"1,2 3,4 5\" junk", {1, 3, 5}},  // quoted: commas inside are text; red "1,2" reads 1
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.record);
  Write("case.pal", PaletteText(lines));
  LoadPalette(T().p, "CASE.PAL");
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Entry(static_cast<int>(i)), cases[i].expected) << i;
  EXPECT_EQ(Entry(255), (Rgb6{1, 2, 3}));
}

TEST_F(PictureFiles, ACommaEndsARecordAndTheRestOfTheLineIsTheNext) {
  // "10,20 30 40": record 0 is "10", record 1 "20 30 40"; the 256th line is never read.
  Write("comma.pal", PaletteText({"10,20 30 40"}));
  LoadPalette(T().p, "comma.pal");
  EXPECT_EQ(Entry(0), (Rgb6{10, 0, 0}));
  EXPECT_EQ(Entry(1), (Rgb6{20, 30, 0}));  // character 7 ('4') is not read
  EXPECT_EQ(Entry(255), (Rgb6{1, 2, 3}));
}

TEST_F(PictureFiles, FurtherLinesAreNotRead) {
  Write("long.pal", PaletteText({}) + "not a record at all\r\n" + "\"unclosed");
  LoadPalette(T().p, "long.pal");
  EXPECT_EQ(Entry(255), (Rgb6{1, 2, 3}));
}

TEST_F(PictureFiles, BareLineFeedsMakeOneLongRecordAndTheFileEndsTooSoon) {
  // The blank after 30 keeps blue at "30 " once the next line runs on behind it.
  Write("unix.pal", PaletteText({"10 20  30 "}, "\n"));
  const ProgramEnd end = T().EndOf([&] { LoadPalette(T().p, "unix.pal"); });
  EXPECT_EQ(end.status, kInputPastEndOfFile);
  EXPECT_NE(end.errors.find("Input past end of file in module HEXAVARION"), std::string::npos);
  EXPECT_EQ(Entry(0), (Rgb6{10, 20, 30}));  // the one record was written before the failure
  EXPECT_EQ(Entry(1), DefaultPalette()[1]);
}

TEST_F(PictureFiles, TheTextEndsAtTheFirstEndOfFileMark) {
  std::string text = PaletteText({"05 06  07"});
  text.insert(text.begin() + 11 * 100, '\x1A');  // after the 100th line (9 characters and CR LF each)
  Write("mark.pal", text);
  const ProgramEnd end = T().EndOf([&] { LoadPalette(T().p, "mark.pal"); });
  EXPECT_EQ(end.status, kInputPastEndOfFile);
  EXPECT_EQ(Entry(0), (Rgb6{5, 6, 7}));
  EXPECT_EQ(Entry(99), (Rgb6{1, 2, 3}));
  EXPECT_EQ(Entry(100), DefaultPalette()[100]);
}

TEST_F(PictureFiles, AMissingPaletteIsFileNotFound) {
  const ProgramEnd end = T().EndOf([&] { LoadPalette(T().p, "none.pal"); });
  EXPECT_EQ(end.status, kFileNotFound);
  EXPECT_EQ(end.errors.rfind("\nFile not found in module HEXAVARION at address ", 0), 0u);
}

// A 7-byte header (marker, segment, offset, length L, each word low byte first) and data.
std::string Image(uint8_t marker, uint16_t segment, uint16_t offset, uint16_t length, size_t data_bytes) {
  std::string bytes = {static_cast<char>(marker),
                       static_cast<char>(segment & 0xFF), static_cast<char>(segment >> 8),
                       static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8),
                       static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
  for (size_t k = 0; k < data_bytes; ++k) bytes += static_cast<char>(k * 7 + k / 256 + 1);
  return bytes;
}

uint8_t DataByte(size_t k) { return static_cast<uint8_t>(k * 7 + k / 256 + 1); }

TEST_F(PictureFiles, AFullImageLandsOneByteToTheRight) {
  Write("board.bsv", Image(0xFD, 0xA000, 0, 64000, 64000));
  T().machine.Screen()[0] = 0xEE;
  LoadImage(T().p, "Board.BSV");
  const auto screen = T().machine.Screen();
  EXPECT_EQ(screen[0], 0xEE);  // pixel (0, 0) keeps what it had
  EXPECT_EQ(screen[1], DataByte(0));
  EXPECT_EQ(T().Pixel(0, 1), DataByte(319));
  EXPECT_EQ(screen[64000], DataByte(63999));  // not shown
  EXPECT_EQ(screen[64001], 0);
}

TEST_F(PictureFiles, TheLengthDecidesWhatLoadsWhateverTheMarker) {
  // Marker 00h, segment 1234h, offset 5678h, L = 100, and more data than L in the file.
  Write("small.bsv", Image(0x00, 0x1234, 0x5678, 100, 300));
  std::ranges::fill(T().machine.Screen(), uint8_t{0xEE});
  LoadImage(T().p, "small.bsv");
  const auto screen = T().machine.Screen();
  for (size_t i = 0; i < screen.size(); ++i) {
    EXPECT_EQ(screen[i], i >= 1 && i <= 100 ? DataByte(i - 1) : 0xEE) << i;
  }
}

TEST_F(PictureFiles, TheLongestLengthFillsTheWindowToItsLastByte) {
  Write("huge.bsv", Image(0xFD, 0xA000, 0, 65535, 65535));
  LoadImage(T().p, "huge.bsv");
  EXPECT_EQ(T().machine.Screen()[65535], DataByte(65534));
}

TEST_F(PictureFiles, AShortImageKeepsItsDataAndIsBadFileMode) {
  Write("short.bsv", Image(0xFD, 0xA000, 0, 64000, 50));
  std::ranges::fill(T().machine.Screen(), uint8_t{0xEE});
  const ProgramEnd end = T().EndOf([&] { LoadImage(T().p, "short.bsv"); });
  EXPECT_EQ(end.status, kBadFileMode);
  EXPECT_NE(end.errors.find("Bad file mode"), std::string::npos);
  const auto screen = T().machine.Screen();  // the mode switches on the way out leave A0000h alone
  EXPECT_EQ(screen[50], DataByte(49));
  EXPECT_EQ(screen[51], 0xEE);
}

TEST_F(PictureFiles, AHeaderShorterThanSevenBytesIsBadFileMode) {
  Write("stub.bsv", std::string("\xFD\x00\xA0\x00\x00\x00", 6));
  EXPECT_EQ(T().EndOf([&] { LoadImage(T().p, "stub.bsv"); }).status, kBadFileMode);
}

TEST_F(PictureFiles, AMissingImageIsFileNotFound) {
  EXPECT_EQ(T().EndOf([&] { LoadImage(T().p, "zerlin.bsv"); }).status, kFileNotFound);
}

// A file far larger than its reader can use (a picture or a palette replaced by something
// else, a file system's hole) is read only as far as the reader goes: the palette's 256
// records, the image's header and the 64 KiB its length can name.
TEST_F(PictureFiles, AFileIsReadOnlyAsFarAsItsReaderGoes) {
  constexpr uintmax_t kLarge = uintmax_t{256} << 20;
  Write("large.pal", PaletteText({"05 06  07"}));
  Lengthen("large.pal", kLarge);
  Write("large.bsv", Image(0xFD, 0xA000, 0, 64000, 64000));
  Lengthen("large.bsv", kLarge);
  const uint64_t before = BytesReadSoFar();
  LoadPalette(T().p, "large.pal");
  LoadImage(T().p, "large.bsv");
  EXPECT_LT(BytesReadSoFar() - before, uint64_t{1} << 20);
  EXPECT_EQ(Entry(0), (Rgb6{5, 6, 7}));
  EXPECT_EQ(T().machine.Screen()[64000], DataByte(63999));
}

}  // namespace
}  // namespace hexavarion
