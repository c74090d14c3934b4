/*
 * Checks the counting tree on the virtual clock: where it stands, which spots its apples take,
 * which touches drop them, and what is seen and heard while they are counted. The TreeSpots tests
 * call the placing functions directly, while the TreeTest ones build a real tree, send touches and
 * advance the clock. Layout can be read straight after make(), but tests that tap activate the
 * tree first. Picture positions are local to the tree, so at() turns them into content coordinates
 * before they are tapped or compared with the screen.
 */
#include <gtest/gtest.h>

#include <set>

#include "pieces/numbers/numbers_fixture.h"
#include "pieces/tree.h"

namespace numberstest {
namespace {

using pieces::Tree;

// One frame at 60 per second, about 16.7 ms. Added to a wait, it lets the frame that reaches the
// due time run; as an upper bound, it allows for an event being noticed one frame late.
constexpr double kFrameMs = 1000.0 / 60;

class TreeTest : public NumbersPieceTest {
 protected:
  // Resets done, so the count belongs to the latest tree. A refused count gives back null before
  // anything is placed. The tree goes to the middle of the content, so a picture's content x is
  // half the width plus its own x.
  std::shared_ptr<Tree> make(int n) {
    done = 0;
    auto t = Tree::create(sheets, n, [this] { ++done; doneAtMs = now(); });
    if (!t) return t;
    t->setPosition(engine().display().contentWidth() / 2, engine().display().contentHeight() / 2);
    view->insert(t);
    return t;
  }
  // Uses the tree without a null check, so n must be a count that the tree accepts, 1 to 9.
  std::shared_ptr<Tree> started(int n) {
    auto t = make(n);
    t->activate();
    return t;
  }
  static pf::Point at(const std::shared_ptr<pf::ImageObject>& o) { return o->localToContent({0, 0}); }
  pf::Point appleAt(const Tree& t, size_t i) { return at(t.apples()[i].picture); }
  int done = 0;
  double doneAtMs = -1;
};

// With 8, 9 and 1 taken, a drawn 8 tries 8, 9, wraps to 1 and settles on 2. Spots count from 1,
// which leaves 0 free to mean that the tree is full.
TEST(TreeSpots, ATakenSpotPassesToTheNextFreeOneUpwardWrappingAfterNine) {
  struct Case {
    std::set<int> used;
    int drawn, expected;
  };
  const std::vector<Case> cases = {
      {{}, 4, 4},          {{4}, 4, 5},          {{4, 5, 6}, 4, 7},
      {{9}, 9, 1},         {{8, 9, 1}, 8, 2},    {{1, 2, 3, 4, 5, 6, 7, 8}, 3, 9},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 0},
  };
  for (const auto& c : cases) {
    std::array<bool, pieces::kTreeSpots> used{};
    for (int s : c.used) used[size_t(s - 1)] = true;
    EXPECT_EQ(pieces::freeSpotFrom(used, c.drawn), c.expected) << "drawn " << c.drawn;
  }
}

TEST(TreeSpots, TheTreeIsPulledInOnNarrowScreensOnly) {
  struct Case {
    double w, h, x;
  };
  for (const Case& c : {Case{512, 384, 94.871}, Case{480, 320, 104.059}, Case{512, 320, 128}, Case{568, 320, 142},
                        Case{570, 320, 142.5}})
    EXPECT_NEAR(pieces::treeX(c.w, c.h), c.x, 5e-4) << c.w << " x " << c.h;
}

// Nine apples need all nine spots, so a spot still marked as taken by an earlier tree would show
// up here, at the latest in the second round.
TEST_F(TreeTest, ApplesHangOnDifferentSpotsAndEveryTreeStartsWithEverySpotFree) {
  for (int round = 0; round < 3; ++round) {
    for (int n = 1; n <= 9; ++n) {
      SCOPED_TRACE("n = " + std::to_string(n));
      auto t = make(n);
      ASSERT_TRUE(t);
      ASSERT_EQ(t->apples().size(), size_t(n));
      std::set<int> spots;
      for (const auto& a : t->apples()) {
        spots.insert(a.spot);
        const auto& s = pieces::kAppleSpots[size_t(a.spot - 1)];
        EXPECT_DOUBLE_EQ(a.picture->x, t->treePicture()->x + s.x);
        EXPECT_DOUBLE_EQ(a.picture->y, s.y);
        EXPECT_DOUBLE_EQ(a.picture->width, 80 / 2.4);
        EXPECT_DOUBLE_EQ(a.picture->height, 71.8 / 2.4);
        // An apple may be mirrored, so the sign of its scale is left open.
        EXPECT_DOUBLE_EQ(std::abs(a.picture->xScale), 1);
      }
      EXPECT_EQ(spots.size(), size_t(n));
      t->remove();
    }
  }
}

TEST_F(TreeTest, ACountOutsideItsNineSpotsIsRefused) {
  for (int n : {0, 10, 12}) {
    EXPECT_EQ(Tree::create(sheets, n, [] {}), nullptr) << n;
    EXPECT_TRUE(host->consoleHas("tree: no room for " + std::to_string(n) + " apples"));
  }
}

TEST_F(TreeTest, TheTreeAndItsPicturesStandWhereTheScreenAllows) {
  struct Case {
    double w, h;
  };
  for (const Case& c : {Case{512, 384}, Case{480, 320}, Case{570, 320}}) {
    SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
    // Tears down the host from SetUp or the round before and builds one of the new size, so the
    // tree must be made after this call.
    start(c.w, c.h);
    auto t = make(2);
    const double s = 0.85 * c.h / 338;
    EXPECT_DOUBLE_EQ(t->treePicture()->x, pieces::treeX(c.w, c.h));
    EXPECT_DOUBLE_EQ(t->treePicture()->xScale, s);
    // The right edge stays on the screen.
    EXPECT_LE(at(t->treePicture()).x + 313 * s / 2, c.w - 10 + 1e-9);
    t->activate();
    tap(appleAt(*t, 0));
    // By now the fall is over. At height 320 the apple lies at 160 + 142.2 = 302.2.
    host->advance(1000 + kFrameMs);
    EXPECT_DOUBLE_EQ(appleAt(*t, 0).y, c.h / 2 + 4 * c.h / 9);
    auto numeral = t->countNumeral();
    ASSERT_TRUE(numeral);
    EXPECT_EQ(numeral->name, "nb_1");
    EXPECT_DOUBLE_EQ(at(numeral).x, c.w / 4);
    EXPECT_DOUBLE_EQ(at(numeral).y, 7 * c.h / 10 - 10);
    EXPECT_DOUBLE_EQ(numeral->xScale, 0.75);
    t->remove();
  }
}

// Blinking runs from 1 down to 0.5 and back in 2000 ms. The further 300 ms bring the apples into
// mid-blink, so an alpha of 1 right after a tap shows that the tap restored it.
TEST_F(TreeTest, ApplesBlinkUntilTappedAndTheVoiceCountsToTheClosingLine) {
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    // The presentation before it has loaded what the tree says.
    shell::loadSoundModule().numbers.loadTo(n);
    audio().clearLog();
    auto t = started(n);
    for (const auto& a : t->apples()) EXPECT_DOUBLE_EQ(a.picture->alpha, 1);
    host->advance(1000);
    for (const auto& a : t->apples()) EXPECT_NEAR(a.picture->alpha, 0.5, 0.02);
    host->advance(500);
    EXPECT_NEAR(t->apples()[0].picture->alpha, 0.75, 0.02);
    host->advance(500);
    for (const auto& a : t->apples()) EXPECT_NEAR(a.picture->alpha, 1, 0.02);
    host->advance(300);
    double last = 0;
    for (int i = 0; i < n; ++i) {
      tap(appleAt(*t, size_t(i)));
      last = now();
      EXPECT_DOUBLE_EQ(t->apples()[size_t(i)].picture->alpha, 1);
      host->advance(600);
    }
    host->advance(2000);
    // Variant 3 of n opens, variant 1 counts the apples before the last, and variant 2 closes. For
    // n = 3 that is 3/3, 1/1, 2/1, 3/2; for n = 1 just 1/3, 1/2. Said compares without times, so
    // the zeros do not matter.
    std::vector<Said> expected{{n, 3, 0}};
    for (int i = 1; i <= n; ++i) expected.push_back(i == n ? Said{n, 2, 0} : Said{i, 1, 0});
    EXPECT_EQ(said(), expected);
    EXPECT_EQ(done, 1);
    EXPECT_GE(doneAtMs, last + 2000 - 1e-6);
    EXPECT_LT(doneAtMs, last + 2000 + kFrameMs);
    // Dropped apples blink no more.
    for (const auto& a : t->apples()) EXPECT_DOUBLE_EQ(a.picture->alpha, 1);
    t->remove();
  }
}

// The place of the lift decides, not the place of the first touch, so a finger that slides in from
// {5, 5} drops the apple too.
TEST_F(TreeTest, OnlyAFingerLiftedOverAnAppleDropsIt) {
  struct Case {
    const char* what;
    bool beginOnApple, liftOnApple, drops;
  };
  for (const Case& c : {Case{"a tap", true, true, true}, Case{"lifted elsewhere", true, false, false},
                        Case{"came onto it from elsewhere", false, true, true}}) {
    SCOPED_TRACE(c.what);
    auto t = started(2);
    pf::Point apple = appleAt(*t, 0), away{5, 5};
    down(1, c.beginOnApple ? apple : away);
    move(1, c.liftOnApple ? apple : away);
    up(1, c.liftOnApple ? apple : away);
    EXPECT_EQ(t->apples()[0].dropped, c.drops);
    EXPECT_EQ(t->count(), c.drops ? 1 : 0);
    t->remove();
  }
}

// No frame passes between the two lifts, so the second numeral has to replace one that has just
// appeared. Holding first keeps the old numeral readable until its 500 ms fade has removed it.
TEST_F(TreeTest, TwoApplesLiftedTogetherCountTwiceAndTheEarlierNumeralFadesOut) {
  auto t = started(4);
  pf::Point a = appleAt(*t, 0), b = appleAt(*t, 1);
  down(1, a);
  down(2, b);
  up(1, a);
  auto first = t->countNumeral();
  up(2, b);
  EXPECT_EQ(t->count(), 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "nb_1");
  EXPECT_EQ(t->countNumeral()->name, "nb_2");
  host->advance(400);
  EXPECT_FALSE(first->removed());
  host->advance(100 + kFrameMs);
  EXPECT_TRUE(first->removed());
  EXPECT_DOUBLE_EQ(t->countNumeral()->alpha, 1);
  t->remove();
}

TEST_F(TreeTest, RemovalWhileApplesFallStopsThemAndLeavesNothingRunning) {
  size_t timersBefore = engine().timers().count();
  auto t = started(2);
  tap(appleAt(*t, 0));
  tap(appleAt(*t, 1));
  host->advance(300);
  // A copy, so that its picture and tween can still be read after the tree is removed.
  auto apple = t->apples()[0];
  double y = apple.picture->y;
  t->remove();
  EXPECT_TRUE(apple.tween->paused() || !apple.tween->running());
  EXPECT_EQ(view->numChildren(), 0u);
  EXPECT_EQ(engine().transitions().count(), 0u);
  EXPECT_EQ(engine().timers().count(), timersBefore);
  // Both apples were dropped, so done would fall due 2000 ms after the last tap. Waiting 3000 ms
  // passes that moment.
  host->advance(3000);
  EXPECT_DOUBLE_EQ(apple.picture->y, y);
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace numberstest
