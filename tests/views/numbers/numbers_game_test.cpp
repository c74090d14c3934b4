#include <gtest/gtest.h>

#include <set>

#include "views/numbers/numbers_game_fixture.h"

namespace numbersgame {
namespace {

using nlohmann::json;

void expectStored(NumbersGameTest& t, int lvl, double completed, const std::string& when) {
  json p = t.storedProgress("numbers");
  EXPECT_EQ(p["lvl"], lvl) << when;
  ASSERT_TRUE(p["completed"].is_number()) << when;
  EXPECT_DOUBLE_EQ(p["completed"].get<double>(), completed) << when;
}

// From a fresh start on the menu a child plays the whole game: every number, every review, every
// checkpoint, and the stored place and share are right after each.
TEST_F(NumbersGameTest, AChildPlaysTheWholeSequenceAndEachStepIsStored) {
  openAt(std::nullopt, {.device = "iphone5"});
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE("number " + std::to_string(n));
    playNumber(n);
    if (HasFatalFailure()) return;
    const bool closesBlock = n % 3 == 0;
    expectStored(*this, closesBlock ? n : n + 1, n / 12.0 * 100, "after the tree");
    if (!closesBlock) continue;
    // The review shows the block's three numbers in both of its matches.
    std::multiset<std::string> numerals, apples;
    playReview(&numerals, &apples);
    std::multiset<std::string> block{"nb_" + std::to_string(n), "nb_" + std::to_string(n - 1),
                                     "nb_" + std::to_string(n - 2)};
    EXPECT_EQ(numerals, block);
    EXPECT_EQ(apples, block);
    if (HasFatalFailure()) return;
    expectStored(*this, n + 1, n / 12.0 * 100, "after the review");
    waitForOverlay();
    press("ButtonBuy:next.png");
    if (HasFatalFailure()) return;
  }
  for (int n = 10; n <= 12; ++n) {
    SCOPED_TRACE("random review at " + std::to_string(n));
    EXPECT_EQ(game().current(), n);
    std::multiset<std::string> numerals, apples;
    playReview(&numerals, &apples);
    EXPECT_EQ(std::set<std::string>(numerals.begin(), numerals.end()).size(), 3u);
    EXPECT_EQ(std::set<std::string>(apples.begin(), apples.end()).size(), 3u);
    if (HasFatalFailure()) return;
    expectStored(*this, n == 12 ? 1 : n + 1, n / 12.0 * 100, "after the random review");
    waitForOverlay();
    if (n < 12) press("ButtonBuy:next.png");
  }
  // The end: replay and home only; home keeps the place at 1 with everything done.
  ASSERT_FALSE(isShown(overlayButton("ButtonBuy:next.png")));
  auto home = overlayButton("ButtonBuy:home.png");
  ASSERT_TRUE(home);
  tap(centreOf(home));
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  expectStored(*this, 1, 100, "after the end");
  EXPECT_TRUE(leftoversAtHome().empty());
}

}  // namespace
}  // namespace numbersgame
