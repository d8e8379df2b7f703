#pragma once
// Sharp scaling of the 320 x 200 picture to any size: as if each pixel were first copied to
// a whole number of pixels each way (nearest, the largest multiple that fits), and that
// picture then stretched linearly to the size asked for. Only the seams between two source
// pixels are blended, so the picture stays crisp at any window size without uneven pixels.
// Both steps are done in one pass, the second from tables made once per size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace hexavarion {

class SharpScaler {
 public:
  static constexpr int kSourceColumns = 320;
  static constexpr int kSourceRows = 200;

  // One output column or row: the two source pixels it lies between and the weight of the
  // second, 0..256.
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;
  };

  // Sets the output size; the tables are made again only when it changed.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Writes the scaled picture: `source` is 320 x 200 pixels of four 8-bit channels, `out`
  // has Height() rows of Width() pixels, `pitch` pixels apart.
  void Scale(std::span<const uint32_t> source, uint32_t* out, size_t pitch);

  // The output rows that show source rows `first` to `last` (in part or whole): from the
  // first of the pair given to one past the last. Empty when the range is.
  std::pair<int, int> OutputRowsOf(int first, int last) const;
  // Writes only those output rows, exactly as Scale writes them; gives the range written.
  std::pair<int, int> ScaleRows(std::span<const uint32_t> source, uint32_t* out, size_t pitch, int first,
                                int last);

  const std::vector<Tap>& ColumnTaps() const { return columns_; }
  const std::vector<Tap>& RowTaps() const { return rows_; }

 private:
  static std::vector<Tap> MakeTaps(int source, int output);
  void ScaleRow(const uint32_t* source, uint32_t* out) const;
  const uint32_t* ScaledRow(std::span<const uint32_t> source, int row);

  int width_ = 0;
  int height_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // The columns' first source pixels, and the few columns that mix two.
  std::vector<int> column_sources_;
  std::vector<int> blended_columns_;
  // Two source rows scaled across, each Width() pixels, and which rows they are.
  std::vector<uint32_t> scaled_rows_;
  std::array<int, 2> scaled_row_of_slot_{-1, -1};
};

// Each 8-bit channel of the two pixels mixed, `weight` of 256 parts the second's.
constexpr uint32_t BlendPixels(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return even | odd;
}

}  // namespace hexavarion
