#include "platform/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_fixture.h"

using namespace pf;

namespace {
constexpr double kTop = 160;
constexpr double kScrollWidth = 882;
constexpr double kMin = 480 - kScrollWidth;  // the offset at the right end
constexpr double kRowY = 240;                // a line across the view, on screen
}  // namespace

// A shelf-like view across the bottom half of the 480 x 320 screen, with a content wider than it.
class ScrollViewTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    view = ScrollView::create(0, kTop, 480, 160, kScrollWidth);
    engine().stage()->insert(view);
  }

  // A button-like object in the content: takes the finger on began and hands it to the view once
  // the finger has gone more than 20 units across, as the menu's buttons do.
  std::shared_ptr<RectObject> handingButton(double x, double y) {
    auto b = RectObject::create(60, 60);
    b->setPosition(x, y);
    view->insert(b);
    b->setTouchListener([this, b = b.get()](const TouchEvent& e) {
      heard.push_back(phaseName(e.phase));
      if (e.phase == TouchPhase::Began) input().setFocus(b->shared_from_this(), e.id);
      if (e.phase == TouchPhase::Moved && std::abs(e.x - b->localToContent({0, 0}).x) > 20) view->takeFocus(e);
      return true;
    });
    return b;
  }

  // Moves one frame at a time along x, then holds still long enough that the release gives no glide.
  void slowDrag(double x0, double x1, int steps = 10) {
    host->touch(1, TouchPhase::Began, x0, kRowY);
    for (int i = 1; i <= steps; ++i) {
      host->frames(1);
      host->touch(1, TouchPhase::Moved, x0 + (x1 - x0) * i / steps, kRowY);
    }
    host->advance(ScrollView::kSpeedWindowMs + 50);
    host->touch(1, TouchPhase::Ended, x1, kRowY);
  }

  std::shared_ptr<ScrollView> view;
  std::vector<std::string> heard;
};

TEST_F(ScrollViewTest, StartsAtItsLeftEndWithContentOriginAtItsTopLeftCorner) {
  auto item = RectObject::create(10, 10);
  item->setPosition(40, 30);
  view->insert(item);
  EXPECT_EQ(view->scrollX(), 0);
  Point at = item->parent()->localToContent({item->x, item->y});
  EXPECT_DOUBLE_EQ(at.x, 40);
  EXPECT_DOUBLE_EQ(at.y, kTop + 30);
  slowDrag(300, 200);
  at = item->parent()->localToContent({item->x, item->y});
  EXPECT_DOUBLE_EQ(at.x, -60);
}

TEST_F(ScrollViewTest, DragOnEmptyPartFollowsTheFinger) {
  host->touch(1, TouchPhase::Began, 300, kRowY);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 260, kRowY + 30);  // only the across part counts
  EXPECT_DOUBLE_EQ(view->scrollX(), -40);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 190, kRowY);
  EXPECT_DOUBLE_EQ(view->scrollX(), -110);
  EXPECT_DOUBLE_EQ(view->content()->x, -110);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 600, kRowY);  // past the left end: held there
  EXPECT_DOUBLE_EQ(view->scrollX(), 0);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 280, kRowY);  // back: the content is where the finger says
  EXPECT_DOUBLE_EQ(view->scrollX(), -20);
  host->advance(200);
  host->touch(1, TouchPhase::Ended, 280, kRowY);
  host->advance(500);
  EXPECT_DOUBLE_EQ(view->scrollX(), -20);
}

TEST_F(ScrollViewTest, SlowDragsAreClampedAtBothEnds) {
  struct Case {
    double scrollWidth, from, to, expected;
  } cases[] = {
      {kScrollWidth, 300, 200, -100}, {kScrollWidth, 200, 400, 0}, {kScrollWidth, 460, 10, kMin},
      {1000, 460, 10, -450},          {300, 400, 100, 0},          {480, 400, 100, 0},
  };
  for (const auto& c : cases) {
    view->setScrollWidth(c.scrollWidth);
    view->scrollToLeft();
    slowDrag(c.from, c.to);
    EXPECT_DOUBLE_EQ(view->scrollX(), c.expected) << c.scrollWidth << ": " << c.from << " -> " << c.to;
  }
}

TEST_F(ScrollViewTest, SecondDragContinuesFromWhereTheFirstLeftOff) {
  slowDrag(300, 200);
  slowDrag(400, 250);
  EXPECT_DOUBLE_EQ(view->scrollX(), -250);
  slowDrag(100, 400);
  EXPECT_DOUBLE_EQ(view->scrollX(), 0);
}

TEST_F(ScrollViewTest, FlickGlidesDeceleratingAndStopsWithinBounds) {
  host->drag(300, kRowY, 240, kRowY, 100);  // 0.6 units a ms, leftwards
  double atRelease = view->scrollX();
  EXPECT_DOUBLE_EQ(atRelease, -60);
  ASSERT_TRUE(view->gliding());
  std::vector<double> steps;
  double last = atRelease;
  while (view->gliding() && steps.size() < 100) {
    host->frames(1);
    steps.push_back(last - view->scrollX());
    last = view->scrollX();
  }
  EXPECT_LE(steps.size() * Engine::kFrameMs, ScrollView::kGlideMs + Engine::kFrameMs);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-9) << "frame " << i;
  // Evenly falling speed: half the release speed times the glide's time.
  EXPECT_NEAR(view->scrollX(), atRelease - 0.6 * ScrollView::kGlideMs / 2, 1e-6);
  EXPECT_GE(view->scrollX(), kMin);
  host->advance(1000);
  EXPECT_NEAR(view->scrollX(), atRelease - 0.6 * ScrollView::kGlideMs / 2, 1e-6);
}

TEST_F(ScrollViewTest, GlideStopsAtTheEnds) {
  struct Case {
    double from, to, expected;
  } cases[] = {
      {400, 100, kMin},  // a hard flick leftwards runs into the right end
      {100, 400, 0},     // and back
      {100, 300, 0},     // already at the left end: nothing to glide into
  };
  for (const auto& c : cases) {
    host->drag(c.from, kRowY, c.to, kRowY, 50);
    host->advance(1000);
    EXPECT_DOUBLE_EQ(view->scrollX(), c.expected) << c.from << " -> " << c.to;
    EXPECT_FALSE(view->gliding());
  }
}

TEST_F(ScrollViewTest, NewTouchCatchesAGlide) {
  host->drag(300, kRowY, 200, kRowY, 50);
  host->frames(3);
  ASSERT_TRUE(view->gliding());
  host->touch(1, TouchPhase::Began, 250, kRowY);
  double caught = view->scrollX();
  EXPECT_FALSE(view->gliding());
  host->frames(10);
  EXPECT_DOUBLE_EQ(view->scrollX(), caught);
  host->touch(1, TouchPhase::Cancelled, 250, kRowY);
}

TEST_F(ScrollViewTest, HandedOverTouchScrollsFromThePointOfHandOver) {
  handingButton(100, 80);
  host->touch(1, TouchPhase::Began, 100, kRowY);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 115, kRowY);  // still the button's
  EXPECT_EQ(view->scrollX(), 0);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 125, kRowY);  // handed over here
  EXPECT_EQ(view->scrollX(), 0);
  EXPECT_EQ(input().focusOf(1), view.get());
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 75, kRowY);
  EXPECT_DOUBLE_EQ(view->scrollX(), -50);
  host->advance(200);
  host->touch(1, TouchPhase::Ended, 75, kRowY);
  EXPECT_EQ(heard, (std::vector<std::string>{"began", "moved", "moved"}));
  EXPECT_DOUBLE_EQ(view->scrollX(), -50);
}

TEST_F(ScrollViewTest, SecondFingerIsIgnoredAndATakenFingerIsLetGo) {
  input().setMultitouch(true);
  host->touch(1, TouchPhase::Began, 300, kRowY);
  host->touch(2, TouchPhase::Began, 100, kRowY);
  host->frames(1);
  host->touch(2, TouchPhase::Moved, 50, kRowY);
  EXPECT_EQ(view->scrollX(), 0);
  host->touch(1, TouchPhase::Moved, 290, kRowY);
  EXPECT_DOUBLE_EQ(view->scrollX(), -10);
  host->touch(2, TouchPhase::Ended, 50, kRowY);
  // Something else takes finger 1 away; the view must not wait for it forever.
  auto other = RectObject::create(10, 10);
  engine().stage()->insert(other);
  other->setTouchListener([](const TouchEvent&) { return true; });
  input().setFocus(other, 1);
  host->touch(1, TouchPhase::Ended, 290, kRowY);
  slowDrag(300, 250);
  EXPECT_DOUBLE_EQ(view->scrollX(), -60);
}

TEST_F(ScrollViewTest, ConsumingContentKeepsItsTouch) {
  auto b = RectObject::create(60, 60);
  b->setPosition(100, 80);
  view->insert(b);
  b->setTouchListener([](const TouchEvent&) { return true; });
  host->drag(100, kRowY, 20, kRowY, 100);
  EXPECT_EQ(view->scrollX(), 0);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewPassItBy) {
  int screen = 0;
  input().addScreenListener([&](const TouchEvent&) { return ++screen > 0; });
  host->drag(300, kTop - 10, 100, kTop - 10, 100);
  EXPECT_EQ(view->scrollX(), 0);
  EXPECT_GT(screen, 0);
}

TEST_F(ScrollViewTest, RemovedWhileGlidingOrHeldLeavesNothingRunning) {
  size_t listeners = engine().enterFrameCount();
  host->drag(300, kRowY, 200, kRowY, 50);
  ASSERT_TRUE(view->gliding());
  double at = view->scrollX();
  view->removeSelf();
  EXPECT_EQ(engine().enterFrameCount(), listeners);
  host->frames(30);
  EXPECT_EQ(view->scrollX(), at);
  view->takeFocus(TouchEvent{2, TouchPhase::Moved, 100, kRowY});
  EXPECT_EQ(input().focusOf(2), nullptr);
}

TEST_F(ScrollViewTest, ScrollToLeftStopsTheGlide) {
  host->drag(300, kRowY, 200, kRowY, 50);
  ASSERT_TRUE(view->gliding());
  view->scrollToLeft();
  EXPECT_FALSE(view->gliding());
  host->frames(30);
  EXPECT_EQ(view->scrollX(), 0);
}
