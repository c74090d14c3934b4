#include <gtest/gtest.h>

#include "views/picture_play.h"

namespace picturetest {
namespace {

using views::StepKind;

class PictureChildTest : public PictureGameTest, public ::testing::WithParamInterface<Game> {};

// From a fresh start on the menu, a child plays the game from its first step to its end overlay: every
// piece onto its slot, every tiles step's pairs joined, next at every checkpoint, every finished picture
// touched where the game asks for it. After every step the stored record holds the place the game
// stands at, saved as the game set it; at the end nothing the game started runs on at the menu.
TEST_P(PictureChildTest, PlaysTheWholeGameFromTheMenuToItsEnd) {
  const Game& g = GetParam();
  start();
  auto seq = sequenceOf(g.scene);
  ASSERT_FALSE(seq.empty());
  const int n = int(seq.size());
  openGame(g.key);
  double completed = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string& step = seq[size_t(i - 1)];
    std::string where = g.key + " step " + std::to_string(i) + " " + step;
    SCOPED_TRACE(where);
    switch (views::stepKind(step)) {
      case StepKind::Picture: {
        ASSERT_TRUE(waitForScene("views." + g.scene)) << scene();
        ASSERT_NO_FATAL_FAILURE(fillPicture());
        ASSERT_TRUE(find("picture " + step)) << "the picture did not complete";
        if (g.touchToHear) {
          advance(2700);
          tapOn("picture " + step);
          if (g.key == "music") {
            advance(300);
            EXPECT_FALSE(findAllNamed("note").empty()) << "no notes rise over the instrument";
          }
          ASSERT_TRUE(waitFor([&] { return isShown(topmost("ButtonBuy:next.png")); }, 15000)) << "no next button";
          // Saved at the picture's completion, with nothing more done until next is pressed.
          expectStored(g.key, i, completed, where + " before next");
          tapTop("ButtonBuy:next.png");
          advance(1100);
        } else {
          advance(5100);
        }
        completed = std::max(completed, views::shareDone(i, n));
        break;
      }
      case StepKind::Tiles:
        ASSERT_NO_FATAL_FAILURE(joinTiles());
        expectStored(g.key, i + 1, completed, where + " at the join");
        // Back to the game 4000 ms after the last join; a tiles step next leaves it again at once.
        advance(4200);
        ASSERT_TRUE(scene() == "views." + g.scene || scene() == "PuzzleScene") << scene();
        completed = std::max(completed, views::shareDone(i, n));
        break;
      case StepKind::Checkpoint:
        ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }, 3000))
            << "no overlay";
        tapTop("ButtonBuy:next.png");
        ASSERT_TRUE(waitFor([&] { return overlay().empty() && !pf::scenes().busy(); }, 3000));
        break;
      case StepKind::Intro: {
        // The family's card waits for a touch anywhere.
        std::string card = "intro card " + step.substr(6);
        ASSERT_TRUE(waitFor([&] { return isShown(find(card)); }, 3000)) << "no " << card;
        advance(1000);
        EXPECT_EQ(liveProgress(g.key)["lvl"], i) << "the card waits on its own step";
        tap({contentWidth() / 2, contentHeight() / 2});
        advance(1100);
        EXPECT_FALSE(find(card)) << "the card stayed";
        break;
      }
    }
    // Past the last step the game is back at its first.
    expectStored(g.key, i < n ? i + 1 : 1, completed, where);
    if (views::stepKind(step) != StepKind::Tiles || i < n) { EXPECT_EQ(liveProgress(g.key)["lvl"], i + 1) << where; }
  }
  // The last tiles step brings the end overlay, without a next button; the game starts over from it.
  ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }, 3000));
  EXPECT_FALSE(topmost("ButtonBuy:next.png"));
  EXPECT_EQ(liveProgress(g.key)["lvl"], 1);
  expectStored(g.key, 1, 100, "at the end");
  tapTop("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Games, PictureChildTest, ::testing::ValuesIn(games()),
                         [](const ::testing::TestParamInfo<Game>& info) { return info.param.key; });

}  // namespace
}  // namespace picturetest
