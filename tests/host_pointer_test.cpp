// The real host moving the real pointer where the game puts it, on SDL's dummy driver with a
// stand-in for the window system's pointer: a put reaches the pointer wherever it may really
// be, and a put where it already is moves nothing (a held click parks it hundreds of times).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/sdl_host.h"

namespace hexavarion {
namespace {

using Point = std::pair<int, int>;

// The window system's pointer as a test has it: where it is, whether the window system tells
// that, whether a warp lands; and the warps the host asked for.
struct PointerWorld {
  bool over_window = true;
  bool tells = true;
  bool warps_land = true;
  Point at{10, 10};
  std::vector<Point> warps;
};

class StandInPointer : public WindowPointer {
 public:
  explicit StandInPointer(PointerWorld& world) : world_(world) {}
  bool OverWindow() const override { return world_.over_window; }
  std::optional<Point> Position() const override { return world_.tells ? std::optional(world_.at) : std::nullopt; }
  void Warp(Point at) override {
    world_.warps.push_back(at);
    if (world_.warps_land) world_.at = at;
  }

 private:
  PointerWorld& world_;
};

// Where the menu parks the pointer after a click: right of its items.
constexpr PointerState kParked{true, 412, 148};

class HostPointer : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  // A host on the dummy driver whose pointer is `world`, with the events of its opening read.
  void Open(bool tells) {
    world_.tells = tells;
    Options options;
    options.audio = false;
    std::string error;
    host_ = SdlHost::Open(options, WindowSettings{}, error);
    ASSERT_TRUE(host_) << error;
    host_->ReadPointerThrough(std::make_unique<StandInPointer>(world_));
    machine_ = std::make_unique<Machine>(*host_, MachineOptions{});
    ReadEvents();
    parked_at_ = host_->Video().WindowPositionOf(kParked.x, kParked.y);
  }
  void TearDownHost() {
    machine_.reset();
    host_.reset();
  }
  ~HostPointer() override { TearDownHost(); }

  // Until the host has read every event queued (it reads them every few milliseconds).
  void ReadEvents() {
    do {
      host_->Sync(*machine_);
    } while (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
  }
  void Deliver(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    ReadEvents();
  }
  static SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<uint8_t>(id);
    return event;
  }
  static SDL_Event Motion(Point at) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = at.first;
    event.motion.y = at.second;
    return event;
  }
  // The game parks the pointer `times` times, as at every poll while the button is held.
  void Park(int times = 1) {
    for (int i = 0; i < times; ++i) host_->MovePointer(kParked);
  }

  PointerWorld world_;
  std::unique_ptr<SdlHost> host_;
  std::unique_ptr<Machine> machine_;
  Point parked_at_{};
};

TEST_F(HostPointer, AHeldClickMovesTheRealPointerOnceWhetherTheWindowSystemTellsWhereItIsOrNot) {
  for (const bool tells : {true, false}) {
    world_ = PointerWorld{};
    Open(tells);
    Park(200);
    EXPECT_EQ(world_.warps, std::vector{parked_at_}) << (tells ? "told" : "not told");
    TearDownHost();
  }
  // A pointer elsewhere on the desktop is the user's.
  world_ = PointerWorld{};
  world_.over_window = false;
  Open(true);
  Park();
  EXPECT_TRUE(world_.warps.empty());
}

// A window moved or resized under a pointer at rest, another client's grab, a warp that did not
// land: none leaves an event, and the host asks the window system where its pointer is.
TEST_F(HostPointer, APutReachesThePointerWhereverTheWindowSystemFindsItWithNoEventToSaySo) {
  Open(true);
  Park(5);
  ASSERT_EQ(world_.warps.size(), 1u);
  world_.at = {parked_at_.first - 41, parked_at_.second - 60};  // the window moved 41, 60 px
  Park(5);
  EXPECT_EQ(world_.warps, (std::vector{parked_at_, parked_at_}));
  // Warps that do not land are tried again at the next put, until one does.
  world_.at = {100, 100};
  world_.warps.clear();
  world_.warps_land = false;
  Park(2);
  world_.warps_land = true;
  Park(3);
  EXPECT_EQ(world_.warps, (std::vector{parked_at_, parked_at_, parked_at_}));
  EXPECT_EQ(world_.at, parked_at_);
}

// Where the window system cannot tell, the host goes by what it saw and did: each change of
// the window forgets it, as the pointer may now stand elsewhere in the window.
TEST_F(HostPointer, WhereTheWindowSystemCannotTellAnyChangeOfTheWindowMakesTheNextPutMoveThePointer) {
  Open(false);
  struct Case {
    const char* name;
    SDL_WindowEventID event;
  };
  for (const Case& c : {Case{"moved", SDL_WINDOWEVENT_MOVED}, Case{"resized", SDL_WINDOWEVENT_SIZE_CHANGED},
                        Case{"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED}, Case{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST},
                        Case{"entered", SDL_WINDOWEVENT_ENTER}, Case{"left", SDL_WINDOWEVENT_LEAVE},
                        Case{"shown", SDL_WINDOWEVENT_SHOWN}, Case{"restored", SDL_WINDOWEVENT_RESTORED},
                        Case{"another display", SDL_WINDOWEVENT_DISPLAY_CHANGED}}) {
    Park(3);
    world_.warps.clear();
    Deliver(WindowEvent(c.event));
    Park(3);
    EXPECT_EQ(world_.warps, std::vector{parked_at_}) << c.name;
  }
}

// The motion that echoes a warp is not the user's: the game's pointer stays, and the next put
// there moves nothing; the user's own motion is handed to the game and moves the belief with it.
TEST_F(HostPointer, TheWarpsEchoIsNotTheUsersMotionButTheUsersMotionIsSeen) {
  Open(false);
  const PointerState before = machine_->Pointer();
  Park();
  Deliver(Motion(parked_at_));
  EXPECT_EQ(machine_->Pointer(), before);
  Park();
  EXPECT_EQ(world_.warps, std::vector{parked_at_});

  const Point user{100, 100};
  Deliver(Motion(user));
  const auto [x, y] = host_->Video().DriverUnitsAt(user.first, user.second);
  EXPECT_EQ(machine_->Pointer().x, x);
  EXPECT_EQ(machine_->Pointer().y, y);
  Park();
  EXPECT_EQ(world_.warps, (std::vector{parked_at_, parked_at_}));
}

}  // namespace
}  // namespace hexavarion
