/*
 * Runs timers and enter-frame listeners on a simulated clock, which the tests move with
 * host->advance (milliseconds) or host->frames, so that firings can be counted exactly. Callbacks
 * write to locals captured by reference, and the expectations after each move read them. Several
 * cases change the timer or listener list from within a callback.
 */
#include <gtest/gtest.h>

#include "support/host_fixture.h"

using namespace pf;

using TimerTest = HostTest;

TEST_F(TimerTest, FiresOnceAtItsTime) {
  std::vector<double> at;
  timers().performWithDelay(500, [&] { at.push_back(engine().now()); });
  host->advance(499);
  EXPECT_TRUE(at.empty());
  host->advance(1);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_DOUBLE_EQ(at[0], 500);
  host->advance(1000);
  EXPECT_EQ(at.size(), 1u);
}

TEST_F(TimerTest, IterationsAndCancel) {
  int n = 0;
  auto h = timers().performWithDelay(100, [&] { ++n; }, 3);
  host->advance(1000);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(timers().active(h));
  EXPECT_FALSE(timers().cancel(h));

  int forever = 0;
  // An iteration count of 0 repeats until cancelled: 500 ms / 50 ms gives 10 firings.
  auto f = timers().performWithDelay(50, [&] { ++forever; }, 0);
  host->advance(500);
  EXPECT_EQ(forever, 10);
  EXPECT_TRUE(timers().cancel(f));
  host->advance(500);
  EXPECT_EQ(forever, 10);
}

TEST_F(TimerTest, PeriodShorterThanAFrameFiresSeveralTimesInOneFrame) {
  int n = 0;
  timers().performWithDelay(5, [&] { ++n; }, 10);
  host->frames(1);  // 16.67 ms: due at 5, 10, 15
  EXPECT_EQ(n, 3);
  // Four frames are about 66.7 ms, room for 13 firings, so it is the iteration count that stops
  // this at 10.
  host->frames(3);
  EXPECT_EQ(n, 10);
}

TEST_F(TimerTest, CancelFromInsideStopsRepeatsInTheSameFrame) {
  int n = 0;
  TimerHandle h = 0;
  h = timers().performWithDelay(2, [&] {
    if (++n == 2) timers().cancel(h);
  }, 0);
  host->frames(2);
  EXPECT_EQ(n, 2);
}

TEST_F(TimerTest, OneTimerCancelsAnotherDueInTheSameFrame) {
  bool second = false;
  // Captured by reference: the first timer reads it on firing, after the real handle has been
  // assigned.
  TimerHandle other = 0;
  timers().performWithDelay(10, [&] { timers().cancel(other); });
  other = timers().performWithDelay(10, [&] { second = true; });
  host->advance(100);
  EXPECT_FALSE(second);
}

TEST_F(TimerTest, EnterFrameListenersCanRemoveThemselves) {
  int calls = 0;
  ListenerId id = 0;
  id = engine().addEnterFrame([&](double) {
    if (++calls == 3) engine().removeEnterFrame(id);
  });
  host->frames(10);
  EXPECT_EQ(calls, 3);
}
