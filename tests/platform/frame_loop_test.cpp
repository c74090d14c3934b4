#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {

// What happened and at which time of the engine's clock.
struct Event {
  std::string what;
  double at;
  bool operator==(const Event&) const = default;
};

// A schedule: timers and transitions started at the beginning, and input that starts more at given
// times (input arrives between frames, as a host delivers it).
struct Schedule {
  const char* label;
  std::vector<double> timerDelays;    // each once
  double repeatEvery = 0;             // a timer that fires three times, 0 for none
  double tweenDelay = -1, tweenTime = 0;  // -1: no transition
  std::vector<double> inputAt{};      // each starts a 300 ms timer and a 200 ms transition
  double runMs = 6000;
  friend void PrintTo(const Schedule& s, std::ostream* os) { *os << s.label; }
};

void start(Engine& e, const Schedule& s, std::vector<Event>& log) {
  for (double d : s.timerDelays)
    e.timers().performWithDelay(d, [&e, &log, d] {
      log.push_back({"timer " + std::to_string(d), e.now()});
      // A timer that starts another, from inside a frame.
      e.timers().performWithDelay(d / 2, [&e, &log] { log.push_back({"chained", e.now()}); });
    });
  if (s.repeatEvery > 0)
    e.timers().performWithDelay(s.repeatEvery, [&e, &log] { log.push_back({"repeat", e.now()}); }, 3);
  if (s.tweenDelay >= 0) {
    auto r = RectObject::create(10, 10);
    e.stage()->insert(r);
    e.transitions().to(r, Props().x(100), {.time = s.tweenTime, .delay = s.tweenDelay, .onComplete = [&e, &log] {
                                             log.push_back({"tween done", e.now()});
                                           }});
  }
}

void input(Engine& e, std::vector<Event>& log) {
  log.push_back({"input", e.now()});
  e.timers().performWithDelay(300, [&e, &log] { log.push_back({"input timer", e.now()}); });
  auto r = RectObject::create(10, 10);
  e.stage()->insert(r);
  e.transitions().to(r, Props().alpha(0), {.time = 200, .onComplete = [&e, &log] {
                                             log.push_back({"input tween done", e.now()});
                                           }});
}

class FrameTimingTest : public ::testing::TestWithParam<Schedule> {};

uint64_t drawnState(Engine& e) {
  StateHash h;
  e.stage()->addDrawnState(h);
  return h.value();
}

// The paced host leaves out the frames in which nothing is due; everything must still happen in the
// frame it happened in when every frame ran, and every frame that changed the screen must present.
TEST_P(FrameTimingTest, TimersAndTransitionsFireAtTheTimesOfEveryFrameRunning) {
  const Schedule& s = GetParam();
  std::vector<Event> everyFrame, paced;
  uint64_t allFrames = 0, changedFrames = 0;
  {
    Engine e;
    start(e, s, everyFrame);
    size_t next = 0;
    uint64_t shown = 0;
    for (uint64_t n = 1; double(n) * 1000.0 / 60.0 <= s.runMs + 1e-6; ++n) {
      double t = double(n) * 1000.0 / 60.0;
      e.frame(t);
      if (n == 1 || drawnState(e) != shown) ++changedFrames;
      shown = drawnState(e);
      // Input lands after the last frame at or before its time.
      while (next < s.inputAt.size() && double(n + 1) * 1000.0 / 60.0 > s.inputAt[next] + 1e-6) {
        input(e, everyFrame);
        ++next;
      }
      allFrames = n;
    }
  }
  ScreenSetup setup;
  HeadlessHost host(setup);
  host.setPresenting(true);
  Engine& e = host.engine();
  start(e, s, paced);
  double at = 0;
  for (double t : s.inputAt) {
    host.advance(t - at);
    at = t;
    input(e, paced);
  }
  host.advance(s.runMs - at);

  EXPECT_EQ(paced, everyFrame);
  EXPECT_FALSE(everyFrame.empty());
  EXPECT_EQ(host.presents(), changedFrames);
  EXPECT_DOUBLE_EQ(e.now(), double(allFrames) * 1000.0 / 60.0) << "the clock stands where every frame leaves it";
  EXPECT_LT(e.frameNumber(), allFrames / 2) << "idle frames are left out";
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, FrameTimingTest,
    ::testing::Values(Schedule{"one timer", {1000}},
                      Schedule{"timers between frames and on a frame", {10, 50, 333.3, 2500.01}},
                      Schedule{"a repeating timer", {}, 700},
                      Schedule{"a transition after a delay", {}, 0, 1500, 400},
                      Schedule{"a transition at once", {}, 0, 0, 250},
                      Schedule{"input after a long sleep", {400}, 0, -1, 0, {3000, 3001, 4999.99}},
                      Schedule{"input while a timer waits", {5000}, 0, 2000, 100, {1234.5}}),
    [](const auto& info) {
      std::string n = info.param.label;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

}  // namespace
