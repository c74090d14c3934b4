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
  EXPECT_NEAR(ease(Easing::InOutQuad, 0.25), 0.125, 1e-12);
  EXPECT_NEAR(ease(Easing::InOutQuad, 0.75), 0.875, 1e-12);
}

TEST(Easing, BounceBreaks) {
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
  EXPECT_DOUBLE_EQ(r->x, 50);
  host->advance(50);
  EXPECT_NEAR(r->x, 75, 1e-9);
  host->advance(50);
  EXPECT_DOUBLE_EQ(r->x, 100);
}

TEST_F(TransitionTest, FromGoesFromGivenValuesToCurrentOnes) {
  auto r = rect();
  r->alpha = 0.8;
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
