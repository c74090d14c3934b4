/*
 * Moves ValueTween along the host's virtual clock and checks the value it writes, its completion
 * callback and the frame listeners it leaves behind. The bounce curve is checked first as a plain
 * function of t, without a host. The other tests start a tween, usually on a rectangle of the
 * stage, and let time pass with host->advance. That call takes milliseconds while a tween's time
 * is in seconds, so advance(500) is half of {.time = 1}.
 */
#include "platform/value_tween.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/shapes.h"
#include "support/host_fixture.h"
#include "support/fault_watch.h"

using namespace pf;

namespace {
double bounceAt(double t) { return ease(Easing::OutBounce, t); }
}  // namespace

TEST(BounceOut, FourArcsMeetAtTheBreaks) {
  struct Case {
    double t, value;
  } cases[] = {
      {0, 0},
      {0.5 / 2.75, 7.5625 * (0.5 / 2.75) * (0.5 / 2.75)},
      {1 / 2.75, 1},
      {1.5 / 2.75, 0.75},
      {2 / 2.75, 1},
      {2.25 / 2.75, 0.9375},
      {2.5 / 2.75, 1},
      {2.625 / 2.75, 0.984375},
      {1, 1},
  };
  // The loop after this one steps by 1/1024, which a double holds exactly, so t reaches 1 itself
  // and the end point is tested too.
  for (const auto& c : cases) EXPECT_NEAR(bounceAt(c.t), c.value, 1e-9) << "t = " << c.t;
  // Each arc rises into its break from below: never above 1 on the way.
  for (double t = 0; t <= 1; t += 1.0 / 1024) EXPECT_LE(bounceAt(t), 1 + 1e-12) << t;
}

class ValueTweenTest : public HostTest {
 protected:
  std::shared_ptr<RectObject> rect(double x = 0, double y = 0) {
    auto r = RectObject::create(10, 10);
    r->setPosition(x, y);
    engine().stage()->insert(r);
    return r;
  }
};

// Over 2.75 s every break of the curve falls on a frame of the 60 Hz clock.
TEST_F(ValueTweenTest, BounceOutOnTheVirtualClock) {
  auto r = rect(0, 0);
  int done = 0;
  ValueTween::to(r, Prop::Y, 100, {.time = 2.75, .easing = Easing::OutBounce, .onComplete = [&] { ++done; }});
  struct Step {
    double atMs, y;
  } steps[] = {
      {500, 100 * 7.5625 * (0.5 / 2.75) * (0.5 / 2.75)},
      {1000, 100},
      {1500, 75},
      {2000, 100},
      {2250, 93.75},
      {2500, 100},
  };
  double now = 0;
  for (const auto& s : steps) {
    // advance takes a duration, not a point in time, hence the difference: the steps are four
    // times 500 ms, then twice 250 ms.
    host->advance(s.atMs - now);
    now = s.atMs;
    EXPECT_NEAR(r->y, s.y, 1e-6) << "at " << s.atMs << " ms";
    EXPECT_EQ(done, 0);
  }
  // 2750 - 2500 - 1 = 249 ms leaves the tween one millisecond short of its end, where the callback
  // must not have run yet.
  host->advance(2750 - now - 1);
  EXPECT_EQ(done, 0);
  host->advance(1);
  EXPECT_DOUBLE_EQ(r->y, 100);
  EXPECT_EQ(done, 1);
  host->advance(500);
  EXPECT_EQ(done, 1);
}

TEST_F(ValueTweenTest, StartsFromTheCurrentValueAndEndsExactlyOnTarget) {
  auto r = rect(0, 40);
  // Counted before the tween starts, so the equal count at the end shows that a finished tween
  // takes its frame listener away.
  size_t listeners = engine().enterFrameCount();
  auto t = ValueTween::to(r, Prop::Y, 140, {.time = 1});
  EXPECT_TRUE(t->running());
  host->advance(250);
  // A quarter of the way from 40 to 140 is 65: without an easing the tween is linear.
  EXPECT_NEAR(r->y, 65, 1e-6);
  host->advance(750);
  EXPECT_DOUBLE_EQ(r->y, 140);
  EXPECT_FALSE(t->running());
  EXPECT_EQ(engine().enterFrameCount(), listeners);
}

TEST_F(ValueTweenTest, RunsWithoutTheCallerKeepingIt) {
  auto r = rect();
  // The returned pointer is dropped at once, so a running tween must be kept alive by something
  // other than its caller.
  ValueTween::to(r, Prop::X, 60, {.time = 0.5});
  host->advance(500);
  EXPECT_DOUBLE_EQ(r->x, 60);
}

TEST_F(ValueTweenTest, PauseHoldsValueAndTimeResumeContinues) {
  auto r = rect();
  int done = 0;
  auto t = ValueTween::to(r, Prop::X, 100, {.time = 1, .onComplete = [&] { ++done; }});
  host->advance(500);
  EXPECT_NEAR(r->x, 50, 1e-6);
  t->pause();
  // Twice the tween's whole length: if paused time counted, the value would already be 100.
  host->advance(2000);
  EXPECT_NEAR(r->x, 50, 1e-6);
  EXPECT_NEAR(t->elapsed(), 0.5, 1e-9);
  t->resume();
  host->advance(250);
  EXPECT_NEAR(r->x, 75, 1e-6);
  EXPECT_EQ(done, 0);
  host->advance(250);
  EXPECT_DOUBLE_EQ(r->x, 100);
  EXPECT_EQ(done, 1);
}

TEST_F(ValueTweenTest, RemovedTargetStopsTheTweenWithoutItsCallback) {
  struct Case {
    const char* name;
    bool paused;
  } cases[] = {{"running", false}, {"paused", true}};
  // In the paused row resume() comes after the removal and must not set the tween going again.
  for (const auto& c : cases) {
    auto r = rect();
    int done = 0;
    size_t listeners = engine().enterFrameCount();
    auto t = ValueTween::to(r, Prop::X, 100, {.time = 1, .onComplete = [&] { ++done; }});
    host->advance(300);
    if (c.paused) t->pause();
    double at = r->x;
    r->removeSelf();
    if (c.paused) t->resume();
    host->advance(1000);
    EXPECT_EQ(r->x, at) << c.name;
    EXPECT_EQ(done, 0) << c.name;
    EXPECT_FALSE(t->running()) << c.name;
    EXPECT_EQ(engine().enterFrameCount(), listeners) << c.name;
  }
}

TEST_F(ValueTweenTest, SetterTweenGuardedByItsOwner) {
  auto owner = rect();
  double width = 10;
  int sets = 0;
  // The start value is read through the getter: from 10 to 30, halfway is 20. The owner is not
  // what changes; its removal only ends the calls to the setter.
  ValueTween::to(
      owner, [&] { return width; }, [&](double v) { width = v, ++sets; }, 30, {.time = 0.5});
  host->advance(250);
  EXPECT_NEAR(width, 20, 1e-6);
  owner->removeSelf();
  int before = sets;
  host->advance(500);
  EXPECT_EQ(sets, before);
}

TEST_F(ValueTweenTest, NothingStartsOnARemovedObject) {
  auto r = rect();
  r->removeSelf();
  auto t = ValueTween::to(r, Prop::X, 100, {.time = 1});
  EXPECT_FALSE(t->running());
  // Even a null target gives back a tween that can be asked running(), so callers need no null
  // check.
  auto none = ValueTween::to(nullptr, Prop::X, 100, {.time = 1});
  EXPECT_FALSE(none->running());
  host->advance(1000);
  EXPECT_EQ(r->x, 0);
}

TEST_F(ValueTweenTest, CancelLeavesTheValueAndSkipsTheCallback) {
  auto r = rect();
  int done = 0;
  auto t = ValueTween::to(r, Prop::X, 100, {.time = 1, .onComplete = [&] { ++done; }});
  host->advance(400);
  t->cancel();
  double at = r->x;
  host->advance(1000);
  EXPECT_EQ(r->x, at);
  EXPECT_EQ(done, 0);
  t->cancel();  // twice is harmless
}

TEST_F(ValueTweenTest, CallbackMayStartTheNextTweenAndAThrowStopsAtTheBoundary) {
  testsupport::ExpectedFaults faults;
  auto r = rect();
  // The first callback starts a second tween from 50 back to 0, which is at 25 after 250 ms. The
  // second callback throws inside host->advance; the test gets past that call only if the
  // exception is stopped there, and its text must reach the console.
  ValueTween::to(r, Prop::X, 50, {.time = 0.5, .onComplete = [&] {
                                     ValueTween::to(r, Prop::X, 0, {.time = 0.5, .onComplete = [] {
                                                                       throw std::runtime_error("boom");
                                                                     }});
                                   }});
  host->advance(500);
  EXPECT_DOUBLE_EQ(r->x, 50);
  host->advance(250);
  EXPECT_NEAR(r->x, 25, 1e-6);
  host->advance(250);
  EXPECT_DOUBLE_EQ(r->x, 0);
  EXPECT_TRUE(host->consoleHas("boom"));
}
