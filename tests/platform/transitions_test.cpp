/*
 * Checks the easing curves as plain functions, then the transitions that apply them to display
 * objects as the host's clock advances. A typical test puts a rect on the stage, starts a
 * transition with target Props and options, advances to a chosen time and compares the property
 * with a value worked out by hand. Handles, counts and completion callbacks show whether a
 * transition is still alive. The repeat tests build a new host for each case, so that each one
 * starts at time zero.
 */
#include <gtest/gtest.h>

#include "platform/easing.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

TEST(Easing, EndsAndMidpoints) {
  struct Case {
    Easing e;
    double mid;
  } cases[] = {
      {Easing::Linear, 0.5},   {Easing::InQuad, 0.25},  {Easing::OutQuad, 0.75},
      {Easing::InOutQuad, 0.5}, {Easing::InSine, 1 - std::cos(M_PI / 4)}, {Easing::OutQuint, 1 - 1.0 / 32},
  };
  for (auto& c : cases) {
    EXPECT_DOUBLE_EQ(ease(c.e, 0), 0);
    EXPECT_DOUBLE_EQ(ease(c.e, 1), 1);
    EXPECT_NEAR(ease(c.e, 0.5), c.mid, 1e-12);
  }
  // InOutQuad and Linear share the midpoint 0.5, so the quarter points tell them apart: 2 * 0.25 *
  // 0.25 = 0.125, and its mirror 1 - 0.125 = 0.875.
  EXPECT_NEAR(ease(Easing::InOutQuad, 0.25), 0.125, 1e-12);
  EXPECT_NEAR(ease(Easing::InOutQuad, 0.75), 0.875, 1e-12);
}

TEST(Easing, BounceBreaks) {
  // The curve touches 1 where its pieces meet, at 1/2.75, 2/2.75 and 2.5/2.75. 7.5625 is 2.75
  // squared, so the first piece, 7.5625 * t * t, reaches exactly 1 at 1/2.75 and is 0.25 at half
  // that time.
  EXPECT_NEAR(ease(Easing::OutBounce, 1 / 2.75), 1.0, 1e-9);
  EXPECT_NEAR(ease(Easing::OutBounce, 2 / 2.75), 1.0, 1e-9);
  EXPECT_NEAR(ease(Easing::OutBounce, 2.5 / 2.75), 1.0, 1e-9);
  EXPECT_NEAR(ease(Easing::OutBounce, 1), 1.0, 1e-12);
  EXPECT_NEAR(ease(Easing::OutBounce, 0.5 / 2.75), 7.5625 * (0.5 / 2.75) * (0.5 / 2.75), 1e-12);
}

class TransitionTest : public HostTest {
 protected:
  std::shared_ptr<RectObject> rect() {
    auto r = RectObject::create(10, 10);
    engine().stage()->insert(r);
    return r;
  }
};

TEST_F(TransitionTest, LinearMovesOnFramesAndCompletesOnce) {
  auto r = rect();
  int done = 0;
  transitions().to(r, Props().x(100), {.time = 500, .onComplete = [&] { ++done; }});
  host->advance(250);
  EXPECT_NEAR(r->x, 50, 1e-9);
  host->advance(250);
  EXPECT_DOUBLE_EQ(r->x, 100);
  EXPECT_EQ(done, 1);
  host->advance(500);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(transitions().count(), 0u);
}

TEST_F(TransitionTest, DelayTakesStartValuesWhenItEnds) {
  auto r = rect();
  transitions().to(r, Props().x(100), {.time = 100, .delay = 200});
  host->advance(100);
  r->x = 50;  // moved by someone else during the delay
  host->advance(100);
  // The start value is read when the delay ends, not when to() is called. From 50 to 100 over 100
  // ms, the halfway value is then 75; a start of 0 would give 50.
  EXPECT_DOUBLE_EQ(r->x, 50);
  host->advance(50);
  EXPECT_NEAR(r->x, 75, 1e-9);
  host->advance(50);
  EXPECT_DOUBLE_EQ(r->x, 100);
}

TEST_F(TransitionTest, FromGoesFromGivenValuesToCurrentOnes) {
  auto r = rect();
  r->alpha = 0.8;
  // from() takes the current values (alpha 0.8, xScale 1) as the end and applies the given ones at
  // once, before any frame has run; otherwise the object would show briefly in its final state.
  transitions().from(r, Props().alpha(0).xScale(2), {.time = 100});
  EXPECT_DOUBLE_EQ(r->alpha, 0);
  EXPECT_DOUBLE_EQ(r->xScale, 2);
  host->advance(50);
  EXPECT_NEAR(r->alpha, 0.4, 1e-9);
  EXPECT_NEAR(r->xScale, 1.5, 1e-9);
  host->advance(50);
  EXPECT_DOUBLE_EQ(r->alpha, 0.8);
  EXPECT_DOUBLE_EQ(r->xScale, 1);
}

TEST_F(TransitionTest, CancelLeavesPropertyWhereItWas) {
  auto r = rect();
  bool completed = false;
  auto h = transitions().to(r, Props().y(60), {.time = 600, .onComplete = [&] { completed = true; }});
  host->advance(300);
  // True only for the call that stops a running transition; a second cancel and an unknown handle
  // both give false.
  EXPECT_TRUE(transitions().cancel(h));
  EXPECT_FALSE(transitions().cancel(h));
  double at = r->y;
  host->advance(600);
  EXPECT_DOUBLE_EQ(r->y, at);
  EXPECT_NEAR(at, 30, 1e-9);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(transitions().cancel(9999));
}

TEST_F(TransitionTest, SeveralOnOneObjectRunTogether) {
  auto r = rect();
  transitions().to(r, Props().x(100), {.time = 100});
  transitions().to(r, Props().rotation(90), {.time = 200, .easing = Easing::OutQuad});
  transitions().to(r, Props().width(30), {.time = 100, .delay = 100});
  host->advance(100);
  EXPECT_DOUBLE_EQ(r->x, 100);
  // Halfway through its 200 ms, OutQuad has covered 0.75 of the way: 67.5 degrees. The width
  // transition is still in its delay and has not touched the property.
  EXPECT_NEAR(r->rotation, 90 * 0.75, 1e-9);
  EXPECT_DOUBLE_EQ(r->width, 10);
  host->advance(100);
  EXPECT_DOUBLE_EQ(r->rotation, 90);
  EXPECT_DOUBLE_EQ(r->width, 30);
  transitions().to(r, Props().x(0), {.time = 100});
  transitions().to(r, Props().y(10), {.time = 100});
  transitions().cancelAll(r.get());
  EXPECT_EQ(transitions().countFor(r.get()), 0u);
}

TEST_F(TransitionTest, RemovedObjectStopsItsTransitionsWithoutCallback) {
  auto r = rect();
  bool completed = false;
  transitions().to(r, Props().x(100), {.time = 100, .onComplete = [&] { completed = true; }});
  host->advance(50);
  r->removeSelf();
  // A second removal must do no harm.
  r->removeSelf();
  r.reset();  // the last reference goes with it
  host->advance(200);
  EXPECT_FALSE(completed);
  EXPECT_EQ(transitions().count(), 0u);
}

TEST_F(TransitionTest, OnCompleteMayRemoveTheObjectAndStartOthers) {
  auto r = rect();
  int chained = 0;
  transitions().to(r, Props().x(10), {.time = 50, .onComplete = [&] {
    // Started from within the first transition's callback, so the list of transitions grows while
    // a completion is being handled. The inner callback then removes the object whose transition
    // has just ended; r still holds a reference, so it can be read afterwards.
    transitions().to(r, Props().x(20), {.time = 50, .onComplete = [&] {
      ++chained;
      r->removeSelf();
    }});
  }});
  host->advance(200);
  EXPECT_EQ(chained, 1);
  EXPECT_TRUE(r->removed());
  EXPECT_DOUBLE_EQ(r->x, 20);
}

// A repeating transition of x from `from` to `to`, sampled at exact ms from its start.
struct RepeatCase {
  const char* name;
  double from, to;
  TweenOptions opt;
  std::vector<std::pair<double, double>> at;  // (ms, x)
  double completesAtMs;                       // -1: never
};

TEST_F(TransitionTest, RepeatsRunOnTheClockFromBoundaryToBoundary) {
  // repeat counts the runs after the first: repeat 3 at 100 ms makes four runs and completes at
  // 400. On a boundary the value is the end of the finished run, so a plain repeat shows 100 at
  // 200 ms, not 0. With repeatFrom only the first run starts at the object's own value: 50 to 100,
  // then 100 to 0 and back. A zero time completes on the first frame even with kForever.
  const RepeatCase cases[] = {
      {"yoyo, four runs", 0, 100, {.time = 100, .repeat = 3, .yoyo = true},
       {{50, 50}, {100, 100}, {150, 50}, {200, 0}, {250, 50}, {300, 100}, {350, 50}, {400, 0}, {600, 0}}, 400},
      {"plain repeat starts each run again", 0, 100, {.time = 100, .repeat = 2},
       {{50, 50}, {100, 100}, {150, 50}, {200, 100}, {250, 50}, {300, 100}, {500, 100}}, 300},
      {"the way back is the way out mirrored", 0, 100,
       {.time = 200, .easing = Easing::OutQuad, .repeat = kForever, .yoyo = true},
       {{50, 100 * ease(Easing::OutQuad, 0.25)},
        {150, 100 * ease(Easing::OutQuad, 0.75)},
        {200, 100},
        {250, 100 * ease(Easing::OutQuad, 0.75)},
        {350, 100 * ease(Easing::OutQuad, 0.25)},
        {400, 0},
        {450, 100 * ease(Easing::OutQuad, 0.25)}},
       -1},
      {"the runs after the first go between repeatFrom and the end", 50, 100,
       {.time = 100, .repeat = kForever, .yoyo = true, .repeatFrom = Props().x(0)},
       {{50, 75}, {100, 100}, {150, 50}, {200, 0}, {250, 50}, {300, 100}, {400, 0}}, -1},
      {"after a delay", 0, 100, {.time = 100, .delay = 100, .repeat = kForever, .yoyo = true},
       {{100, 0}, {150, 50}, {200, 100}, {250, 50}, {300, 0}}, -1},
      {"no time runs once", 0, 100, {.time = 0, .repeat = kForever, .yoyo = true}, {{50, 100}, {100, 100}}, Engine::kFrameMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroys the old host before the new one is built; the assignment alone would construct the
    // second while the first still existed. The new clock also makes host->now() equal to the ms
    // since the transition's start.
    host.reset();
    host = std::make_unique<HeadlessHost>(setup());
    auto r = rect();
    r->x = c.from;
    double completedAt = -1;
    TweenOptions opt = c.opt;
    opt.onComplete = [&] { completedAt = engine().now(); };
    transitions().to(r, Props().x(c.to), opt);
    for (auto [ms, x] : c.at) {
      // Advances by the difference from the current time, so the samples of a case must be in
      // ascending order.
      host->advance(ms - host->now());
      EXPECT_NEAR(r->x, x, 1e-9) << "at " << ms << " ms";
    }
    // completedAt keeps its initial -1 if the callback never runs, which matches the marker for
    // "never" in the table.
    EXPECT_NEAR(completedAt, c.completesAtMs, 1e-6);
  }
}

// A run of 70 ms is not a whole number of frames: restarted from its own end it would begin each run at
// the next frame and fall 13 ms behind every time.
TEST_F(TransitionTest, RepeatsDoNotDriftWithTheFrames) {
  auto r = rect();
  // 70 units in 70 ms, so x reads as the milliseconds into the current run. After 300 runs it must
  // be exactly on a boundary (70), and 50 ms later at 50.
  transitions().to(r, Props().x(70), {.time = 70, .repeat = kForever});
  host->advance(300 * 70);
  EXPECT_NEAR(r->x, 70, 1e-6);
  host->advance(50);
  EXPECT_NEAR(r->x, 50, 1e-6);
  EXPECT_EQ(transitions().count(), 1u);
}

TEST_F(TransitionTest, ARepeatStopsWhenCancelledRemovedOrItsScopeEnds) {
  enum class Stop { Cancel, Remove, EndScope };
  for (Stop stop : {Stop::Cancel, Stop::Remove, Stop::EndScope}) {
    SCOPED_TRACE(static_cast<int>(stop));
    host.reset();
    host = std::make_unique<HeadlessHost>(setup());
    auto r = rect();
    bool completed = false;
    ScopeId scope = openScope();
    TransitionHandle h;
    {
      // Makes the scope current for this block only; the transition belongs to it because it is
      // started here.
      InScope in(scope);
      h = transitions().to(r, Props().x(100),
                           {.time = 100, .onComplete = [&] { completed = true; }, .repeat = kForever, .yoyo = true});
    }
    host->advance(150);
    // 150 ms is halfway through the way back. Whichever way it is stopped, x must stay at 50,
    // neither jumping to an end nor calling onComplete.
    EXPECT_NEAR(r->x, 50, 1e-9);
    if (stop == Stop::Cancel) { EXPECT_TRUE(transitions().cancel(h)); }
    if (stop == Stop::Remove) r->removeSelf();
    if (stop == Stop::EndScope) engine().endScope(scope);
    host->advance(1000);
    EXPECT_NEAR(r->x, 50, 1e-9);
    EXPECT_FALSE(completed);
    EXPECT_EQ(transitions().countFor(r.get()), 0u);
  }
}
