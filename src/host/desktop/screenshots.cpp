// The desktop's screenshots: scaled, packed and written by a thread of their own, one after
// another, so the program never waits for a file; each ends with one line on standard error.
#include "host/sdl/screenshots.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "host/sdl/user_folders.h"
#include "host/session/screenshot.h"

namespace hexavarion {
namespace {

class DesktopScreenshots : public Screenshots {
 public:
  DesktopScreenshots() : writer_([this] { Write(); }) {}
  ~DesktopScreenshots() override {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }

  void Take(std::vector<uint8_t> picture_rgb) override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back({std::move(picture_rgb), local});
    }
    wake_.notify_one();
  }

 private:
  struct Shot {
    std::vector<uint8_t> picture_rgb;
    std::tm taken{};
  };

  void Write() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Shot shot = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      const ScreenshotPlace place = ScreenshotFolder();
      std::string lines;
      if (!place.problem.empty() && !told_problem_) lines += "hexavarion: " + place.problem + "\n";
      told_problem_ = told_problem_ || !place.problem.empty();
      lines += "hexavarion: " +
               (place.folder ? SaveScreenshot(*place.folder, ScreenshotPng(shot.picture_rgb), shot.taken)
                             : "the screenshot could not be saved: there is no home folder to put it in") +
               "\n";
      std::cerr << lines << std::flush;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Shot> waiting_;
  bool closing_ = false;
  bool told_problem_ = false;  // the folders file's, once a run (the writer's alone)
  std::thread writer_;  // last: started once everything it uses is there
};

}  // namespace

std::unique_ptr<Screenshots> Screenshots::Open() { return std::make_unique<DesktopScreenshots>(); }

}  // namespace hexavarion
