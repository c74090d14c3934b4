/*
 * Checks the geometry and bookkeeping of the display tree: points mapped through nested groups,
 * reference points, child order, removal and inherited alpha. Most tests build a small tree,
 * change it and read back derived values such as bounds or indices, with no frame run in between.
 * The last two need no host and configure a Display directly with a content size and a pixel size.
 */
#include <gtest/gtest.h>

#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

using DisplayTreeTest = HostTest;

TEST_F(DisplayTreeTest, LocalToContentThroughNestedScaleAndRotation) {
  auto outer = Group::create();
  outer->setPosition(100, 50);
  outer->setScale(2);
  auto inner = Group::create();
  inner->setPosition(10, 0);
  inner->rotation = 90;
  outer->insert(inner);
  engine().stage()->insert(outer);
  Point p = inner->localToContent({5, 0});
  // (5,0) rotated 90 degrees is (0,5); plus (10,0); times 2; plus (100,50).
  EXPECT_NEAR(p.x, 120, 1e-9);
  EXPECT_NEAR(p.y, 60, 1e-9);
  // The way back undoes the steps in reverse: (120,60) less (100,50) is (20,10), halved (10,5),
  // less (10,0) is (0,5), turned back (5,0).
  Point back = inner->contentToLocal(p);
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(DisplayTreeTest, GroupReferencePointComesFromBoundsAtTheTime) {
  auto g = Group::create();
  auto a = RectObject::create(40, 20);
  a->setPosition(20, 10);  // spans 0..40 x 0..20
  g->insert(a);
  engine().stage()->insert(g);
  g->setReferencePoint(RefPoint::Center);
  EXPECT_DOUBLE_EQ(g->x, 20);  // stays in place; position now names the centre
  EXPECT_DOUBLE_EQ(g->y, 10);
  g->setPosition(200, 100);
  g->setScale(2);
  // The child's width of 40 doubles to 80, half of it on each side of x 200.
  Bounds b = g->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 160);
  EXPECT_DOUBLE_EQ(b.xMax, 240);
  // A later child does not move the reference point.
  auto c = RectObject::create(10, 10);
  // Spans 95..105, so the group now reaches from 0 to 105 with its centre at 52.5. A reference
  // point worked out anew would put local x 20 at 200 + (20 - 52.5) * 2 = 135.
  c->setPosition(100, 10);
  g->insert(c);
  EXPECT_NEAR(g->localToContent({20, 10}).x, 200, 1e-9);
}

TEST_F(DisplayTreeTest, TopLeftReferencePoint) {
  auto r = RectObject::create(40, 20);
  engine().stage()->insert(r);
  // Set before the position, so that (10,10) names the corner and not the centre.
  r->setReferencePoint(RefPoint::TopLeft);
  r->setPosition(10, 10);
  Bounds b = r->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 10);
  EXPECT_DOUBLE_EQ(b.yMin, 10);
  r->width = 80;  // the top-left corner stays put as the width grows
  EXPECT_DOUBLE_EQ(r->contentBounds().xMin, 10);
  EXPECT_DOUBLE_EQ(r->contentBounds().xMax, 90);
}

TEST_F(DisplayTreeTest, StackingOrderAndMoves) {
  auto g = Group::create();
  auto a = RectObject::create(1, 1), b = RectObject::create(1, 1), c = RectObject::create(1, 1);
  g->insert(a);
  g->insert(b);
  // Index 0 is the back. The order is now c, a, b; toFront makes it c, b, a and toBack then a, c,
  // b.
  g->insertAt(0, c);
  EXPECT_EQ(g->indexOf(c.get()), 0);
  a->toFront();
  EXPECT_EQ(g->indexOf(a.get()), 2);
  a->toBack();
  EXPECT_EQ(g->indexOf(a.get()), 0);
  auto other = Group::create();
  // An object has one parent at a time: inserting it elsewhere takes it out of its old group.
  other->insert(b);
  EXPECT_EQ(g->indexOf(b.get()), -1);
  EXPECT_EQ(b->parent(), other.get());
}

TEST_F(DisplayTreeTest, RemovedObjectsIgnoreLaterCalls) {
  auto g = Group::create();
  auto a = RectObject::create(1, 1);
  g->insert(a);
  engine().stage()->insert(g);
  g->removeSelf();
  // Removing a group marks what it holds as removed too, though nobody called removeSelf on the
  // child.
  EXPECT_TRUE(a->removed());
  a->toFront();
  a->setTouchListener([](const TouchEvent&) { return true; });
  EXPECT_FALSE(a->hasTouchListener());
  g->insert(RectObject::create(1, 1));
  EXPECT_EQ(g->numChildren(), 1u);
}

TEST_F(DisplayTreeTest, AlphaMultipliesDownTheTree) {
  auto g = Group::create();
  g->alpha = 0.5;
  auto a = RectObject::create(1, 1);
  a->alpha = 0.5;
  g->insert(a);
  engine().stage()->insert(g);
  EXPECT_DOUBLE_EQ(a->effectiveAlpha(), 0.25);
  // Hiding counts as alpha 0 for everything below, whatever the child's own alpha is.
  g->isVisible = false;
  EXPECT_DOUBLE_EQ(a->effectiveAlpha(), 0);
}

TEST(DisplayMetrics, LetterboxAcrossAndDown) {
  Display d;
  // The smaller ratio wins: 1136/480 is about 2.37, 640/320 is 2. At scale 2 the screen shows 568
  // units across, 88 more than the content, so 44 lie left of its origin.
  d.configure(480, 320, 1136, 640);  // wider than 3:2
  EXPECT_DOUBLE_EQ(d.contentScale(), 2);
  EXPECT_DOUBLE_EQ(d.screenOriginX(), -44);
  EXPECT_DOUBLE_EQ(d.screenOriginY(), 0);
  EXPECT_DOUBLE_EQ(d.visibleWidth(), 568);
  // Here the spare room is vertical: 1000/2 = 500 units, 116 more than 384, half of them above.
  d.configure(512, 384, 1024, 1000);  // taller than 4:3
  EXPECT_DOUBLE_EQ(d.contentScale(), 2);
  EXPECT_DOUBLE_EQ(d.screenOriginX(), 0);
  EXPECT_DOUBLE_EQ(d.screenOriginY(), -58);
  EXPECT_DOUBLE_EQ(d.visibleHeight(), 500);
}

TEST(DisplayMetrics, TwinThresholds) {
  Display d;
  d.twin2xFrom = 1.5;
  // One pixel short: 719/480 is just under 1.5 and stays at factor 1, while 720/480 meets the
  // threshold exactly and gets 2. The last size has scale 3 and gets 4.
  d.configure(480, 320, 719, 480);
  EXPECT_EQ(d.twinFactor(), 1);
  d.configure(480, 320, 720, 480);
  EXPECT_EQ(d.twinFactor(), 2);
  d.configure(480, 320, 1440, 960);
  EXPECT_EQ(d.twinFactor(), 4);
}
