/*
 * Drives a Number through its fade-in, its wait for a touch, the count of its apples and the
 * fade-out, on the headless host of the base fixture. Tests advance the clock by hand and compare
 * the spoken lines, the pictures' alpha and scale and the call of onDone with the due times. The
 * first line is timed from activate and the rest from the touch, so both moments matter. The
 * timeline test takes its due times from Number's own functions; other tests write them out.
 */
#include <gtest/gtest.h>

#include "pieces/apple_layouts.h"
#include "pieces/number.h"
#include "pieces/numbers/numbers_fixture.h"
#include "platform/shapes.h"

namespace numberstest {
namespace {

using pieces::Number;

// What falls due between two frames happens on the next one, so times are checked from the due
// moment up to one frame later.
constexpr double kFrameMs = 1000.0 / 60;

class NumberTest : public NumbersPieceTest {
 protected:
  std::shared_ptr<Number> make(int n) {
    // Cleared for each new number, so a loop can expect exactly one call each time; -1 means that
    // onDone has not run.
    done = 0;
    doneAtMs = -1;
    auto p = Number::create(sheets, n, [this] {
      ++done;
      doneAtMs = now();
    }, pieces::appleLayouts());
    p->setPosition(engine().display().contentWidth() / 2, engine().display().contentHeight() / 2);
    view->insert(p);
    return p;
  }
  // Started, faded in and waiting for its touch.
  std::shared_ptr<Number> waiting(int n) {
    auto p = make(n);
    p->activate();
    host->advance(600);
    EXPECT_EQ(p->stage(), Number::Stage::Waiting);
    return p;
  }
  int done = 0;
  double doneAtMs = -1;
};

// Every number: its name when it appears, then each apple a second apart from the touch, the last with
// the closing line; the fade-out and onDone on their times; voice on or off changes no time.
TEST_F(NumberTest, EveryNumberCountsItsApplesOnTheTimeline) {
  for (bool voice : {true, false}) {
    for (int n = 1; n <= 9; ++n) {
      SCOPED_TRACE("n = " + std::to_string(n) + (voice ? ", voice on" : ", voice off"));
      shell::app().isLector = voice;
      audio().clearLog();
      auto p = make(n);
      double started = now();
      p->activate();
      host->advance(600);
      double touched = now();
      tap({10, 10});
      ASSERT_EQ(p->stage(), Number::Stage::Counting);
      // Touches during the count change nothing.
      host->advance(1500);
      tap({10, 10});
      // Stops 10 ms before the fade-out, where the numeral must still be fully opaque. The next
      // advance covers those 10 ms, the 500 ms fade and one frame.
      host->advance(Number::fadeOutAtMs(n) - 1500 - 10);
      EXPECT_DOUBLE_EQ(p->numeral().picture->alpha, 1);
      host->advance(10 + 500 + kFrameMs);
      EXPECT_DOUBLE_EQ(p->numeral().picture->alpha, 0);
      for (const auto& a : p->apples()) EXPECT_DOUBLE_EQ(a.picture->alpha, 0);
      EXPECT_EQ(done, 0);
      // Together the advances since the touch come to doneAtMs(n) plus one frame, so onDone must
      // have run by now, and only once.
      host->advance(Number::doneAtMs(n) - Number::fadeOutAtMs(n) - 500);
      EXPECT_EQ(done, 1);
      EXPECT_GE(doneAtMs, touched + Number::doneAtMs(n) - 1e-6);
      EXPECT_LT(doneAtMs, touched + Number::doneAtMs(n) + kFrameMs);

      auto lines = said();
      if (!voice) {
        EXPECT_TRUE(lines.empty());
      } else {
        ASSERT_EQ(lines.size(), size_t(n) + 1);
        EXPECT_EQ(lines[0], (Said{n, 1, 0}));
        EXPECT_NEAR(lines[0].atMs, started, kFrameMs);
        for (int i = 1; i <= n; ++i) {
          // For n = 3 the lines are 3 in variant 1, then 1 and 2 in variant 1, and last 3 in
          // variant 2.
          EXPECT_EQ(lines[size_t(i)], (Said{i == n ? n : i, i == n ? 2 : 1, 0})) << "apple " << i;
          EXPECT_GE(lines[size_t(i)].atMs, touched + Number::countAtMs(i) - 1e-6);
          EXPECT_LT(lines[size_t(i)].atMs, touched + Number::countAtMs(i) + kFrameMs);
        }
      }
      p->remove();
    }
  }
}

TEST_F(NumberTest, SlidesLeftAndShowsItsApplesAroundTheRightQuarter) {
  auto p = make(5);
  const double w = engine().display().contentWidth();
  ASSERT_EQ(p->apples().size(), 5u);
  EXPECT_DOUBLE_EQ(p->appleGroup()->x, w / 4);
  for (size_t i = 0; i < 5; ++i) {
    // The layout holds factors, which are multiplied by 80 across and 71.8 down.
    EXPECT_DOUBLE_EQ(p->apples()[i].picture->x, pieces::appleLayouts().at(5)[i].x * 80);
    EXPECT_DOUBLE_EQ(p->apples()[i].picture->y, pieces::appleLayouts().at(5)[i].y * 71.8);
    EXPECT_DOUBLE_EQ(p->apples()[i].picture->alpha, 0);
  }
  EXPECT_DOUBLE_EQ(p->numeral().picture->alpha, 0);
  EXPECT_DOUBLE_EQ(p->glow().picture->alpha, 0);

  p->activate();
  host->advance(750);
  // Half way through the first beat the numeral is growing and the glow shrinking.
  EXPECT_GT(p->numeral().picture->xScale, 1);
  EXPECT_LT(p->glow().picture->xScale, 1);
  EXPECT_DOUBLE_EQ(p->glow().picture->alpha, 0.6);

  tap({10, 10});
  // The touch drops the glow's picture and sets the numeral back to scale 1 at once, before the
  // slide, so the glow may not be read after this.
  EXPECT_EQ(p->glow().picture, nullptr);
  EXPECT_DOUBLE_EQ(p->numeral().picture->xScale, 1);
  host->advance(1000 + kFrameMs);
  EXPECT_DOUBLE_EQ(p->numeral().picture->x, -w / 4);
  EXPECT_DOUBLE_EQ(p->numeral().picture->y, 0);
  EXPECT_DOUBLE_EQ(p->numeral().picture->xScale, 0.75);
  EXPECT_DOUBLE_EQ(p->numeral().picture->yScale, 0.75);
  for (const auto& a : p->apples()) EXPECT_DOUBLE_EQ(a.picture->alpha, 1);
  // The first apple swells as it is counted, then comes back.
  host->advance(1000 + 200 + 500);
  // 2700 ms and a frame after the touch the swelling is at its height; the wide tolerance allows
  // for that frame.
  EXPECT_NEAR(p->apples()[0].picture->xScale, 1.2, 1e-2);
  host->advance(500 + kFrameMs);
  EXPECT_DOUBLE_EQ(p->apples()[0].picture->xScale, 1);
}

// Only a touch once the numeral is in starts the count, and a finger already down starts it with its
// next event; a touch an object takes is not the presentation's.
TEST_F(NumberTest, TheFirstFreeTouchAfterTheFadeInStartsTheCount) {
  struct Case {
    const char* what;
    std::function<void(NumberTest&)> touches;  // from activate, ending 600 ms later
    bool counts;
  };
  const std::vector<Case> cases = {
      {"a tap while fading in", [](NumberTest& t) { t.tap({10, 10}); t.host->advance(600); }, false},
      {"a finger down while fading in, then nothing", [](NumberTest& t) { t.down(1, {10, 10}); t.host->advance(600); },
       false},
      {"that finger moves afterwards",
       [](NumberTest& t) { t.down(1, {10, 10}); t.host->advance(600); t.move(1, {20, 20}); }, true},
      {"that finger lifts afterwards",
       [](NumberTest& t) { t.down(1, {10, 10}); t.host->advance(600); t.up(1, {10, 10}); }, true},
      {"a tap on a button", [](NumberTest& t) { t.host->advance(600); t.tap({460, 300}); }, false},
      {"a tap beside it", [](NumberTest& t) { t.host->advance(600); t.tap({400, 300}); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int pressed = 0;
    // Covers 440 to 480 across and 280 to 320 down, so the tap at (460, 300) hits it and the one
    // at (400, 300) is 40 units clear.
    auto button = pf::RectObject::create(40, 40);
    button->setPosition(460, 300);
    button->setTouchListener([&](const pf::TouchEvent& e) {
      if (e.phase == pf::TouchPhase::Ended) ++pressed;
      // Taken in every phase, so neither the press nor the lift reaches the presentation.
      return true;
    });
    auto p = make(2);
    // Inserted after the number, so it lies above it.
    view->insert(button);
    p->activate();
    c.touches(*this);
    EXPECT_EQ(p->stage() == Number::Stage::Counting, c.counts);
    // Shows that the tap did reach the button and was not simply lost.
    if (std::string(c.what) == "a tap on a button") {
      EXPECT_EQ(pressed, 1);
    }
    // Some cases leave finger 1 down; lifted here, it cannot start the next case's count.
    up(1, {10, 10});
    p->remove();
    button->removeSelf();
  }
}

TEST_F(NumberTest, RemovalInAnyStageLeavesNothingRunning) {
  struct Case {
    const char* what;
    double afterTouchMs;  // < 0: not touched; the time after activate then
  };
  // The negative values are marks: -2 is never activated, -1 is removed 200 ms after activate and
  // -700 after 700 ms. The others wait 600 ms, tap and then let that time pass; 250 is half of the
  // 500 ms fade.
  for (const Case& c : {Case{"made", -2}, Case{"fading in", -1}, Case{"waiting", -700}, Case{"gliding", 500},
                        Case{"counting", 2500}, Case{"fading out", 3000 + 3000 + 250}, Case{"over", 8000}}) {
    SCOPED_TRACE(c.what);
    // Timers are compared with their number before make, since others may be running; transitions
    // and screen listeners have to drop to zero.
    size_t timersBefore = engine().timers().count();
    auto p = make(3);
    if (c.afterTouchMs != -2) p->activate();
    if (c.afterTouchMs == -1) host->advance(200);
    if (c.afterTouchMs == -700) host->advance(700);
    if (c.afterTouchMs >= 0) {
      host->advance(600);
      tap({10, 10});
      host->advance(c.afterTouchMs);
    }
    // onDone has already run in the last case, so the count must stay as it was, not be zero.
    int doneBefore = done;
    p->remove();
    EXPECT_TRUE(p->removed());
    EXPECT_EQ(view->numChildren(), 0u);
    EXPECT_EQ(engine().transitions().count(), 0u);
    EXPECT_EQ(engine().timers().count(), timersBefore);
    EXPECT_EQ(engine().input().screenListenerCount(), 0u);
    host->advance(10000);
    EXPECT_EQ(done, doneBefore);
  }
}

}  // namespace
}  // namespace numberstest
