#pragma once
// Where F12's screenshots go, without the program waiting for them: on the desktop a thread
// of its own writes each into the screenshot folder (user_folders.h) and says so on standard
// error; in a browser the page offers it as a download.
#include <cstdint>
#include <memory>
#include <vector>

namespace hexavarion {

class Screenshots {
 public:
  // The platform's.
  static std::unique_ptr<Screenshots> Open();
  // Waits for the screenshots still being saved, so none taken is lost at the program's end.
  virtual ~Screenshots() = default;
  // Takes the 320 x 200 picture, 8-bit red, green and blue row by row, taken now; returns at
  // once.
  virtual void Take(std::vector<uint8_t> picture_rgb) = 0;
};

}  // namespace hexavarion
