/*
 * Plays the letters game through the running app and checks which step comes up, which letter
 * sheets are loaded and what is stored after it. A test sets a stored place, opens the game, acts
 * through touches and waits, then reads the scene, the puzzle or tiles, and the saved progress.
 * Places count from 1 to 38, and the length of a step's name tells its kind: one character is a
 * letter puzzle, two or three a review of those letters, five a random level such as "rand1". The
 * game must be open before the scene is asked for its state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "pieces/letter_puzzle.h"
#include "pieces/matching_tile.h"
#include "platform/engine.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "views/scene_letters.h"

namespace {

using pieces::LetterPuzzle;

// A child who plays the letters game as it comes: breaks each letter with a touch on the empty screen,
// drags every piece home, joins every tile and answers the checkpoints.
class LettersGame : public apptest::AppFixture {
 protected:
  // Gives null when another scene is current, so tests assert it once after opening the game. The
  // pointer does not own the scene and should be fetched again after leaving and reopening.
  views::SceneLetters* game() {
    return dynamic_cast<views::SceneLetters*>(host().engine().scenes().currentScene().get());
  }
  std::shared_ptr<LetterPuzzle> puzzle() { return apptest::play::letterPuzzle(*this); }
  std::vector<pf::ObjectPtr> tiles() { return apptest::play::letterTiles(*this); }
  static pf::ObjectPtr half(const pf::ObjectPtr& tile, const char* which) { return apptest::play::tileHalf(tile, which); }

  // The first start makes a stored record available to extend, so its other keys survive the
  // change. The restart then lets the app come up with the edited record. A null place is written
  // as JSON null, not left out.
  void openAt(const nlohmann::json& lvl) {
    start();
    nlohmann::json record = storedUserData();
    if (!record.is_object()) record = nlohmann::json::object();
    record["lettersProgress"] = lvl;
    writeUserData(record);
    restart();
    openGame("letters");
  }

  void playLetter(const std::string& l) { apptest::play::playLetter(*this, l); }
  void joinAll(size_t count) { apptest::play::joinLetterTiles(*this, count); }

  nlohmann::json stored() { return storedProgress("letters"); }
};

TEST_F(LettersGame, AChildPlaysAllThirtyEightSteps) {
  start();
  openGame("letters");
  ASSERT_TRUE(game());
  const auto& sequence = game()->table().levelSequence;
  ASSERT_EQ(sequence.size(), 38u);
  // What the view holds whenever a letter comes up: nothing of earlier steps stays behind.
  std::set<size_t> viewSizes;
  for (int p = 1; p <= 38; ++p) {
    const std::string step = sequence[p - 1];
    SCOPED_TRACE("step " + std::to_string(p) + " " + step);
    ASSERT_EQ(game()->currentStep(), step);
    // The window of sheets slides at each block's start: a block's letters are held through it; a
    // review holds only its own letters.
    std::set<std::string> want;
    if (step.size() == 1) {
      ASSERT_TRUE(waitFor([&] { return puzzle() && puzzle()->stage() == LetterPuzzle::Stage::Active; }, 4000));
      viewSizes.insert(game()->view()->numChildren());
      const auto loaded = game()->loadedLetterSheets();
      // Walks from the current one-based step to the review that closes its block. At p = 2 ("b")
      // it passes "b" and "c" and stops at step 4, "abc", so a, b and c must all be loaded.
      int r = p;
      while (sequence[r - 1].size() == 1) ++r;
      for (char c : sequence[r - 1]) want.insert(std::string(1, c));
      EXPECT_EQ(std::set<std::string>(loaded.begin(), loaded.end()), want);
    } else if (step.size() <= 3) {
      for (char c : step) want.insert(std::string(1, c));
      ASSERT_TRUE(waitFor([&] { return !tiles().empty(); }, 4000));
      const auto now = game()->loadedLetterSheets();
      EXPECT_EQ(std::set<std::string>(now.begin(), now.end()), want);
    }

    if (step.size() == 1)
      playLetter(step);
    else
      joinAll(step.size() == 5 ? 3 : step.size());
    // A fatal assertion inside a helper ends only that helper, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;

    // Wraps from the last step to the first: 1 gives 2, while 38 % 38 + 1 gives 1.
    const int next = p % 38 + 1;
    advance(100);
    EXPECT_EQ(stored()["lvl"], next);
    EXPECT_NEAR(stored()["completed"].get<double>(), p / 38.0 * 100, 1e-9);
    if (step.size() == 1) continue;

    ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame"; }, 5500)) << "no checkpoint";
    advance(500);
    const bool last = p == 38;
    // A missing button and a hidden one both count as no next; only the last step may lack it.
    EXPECT_EQ(find("ButtonBuy:next.png") != nullptr && isShown(find("ButtonBuy:next.png")), !last);
    if (last) break;
    tapOn("ButtonBuy:next.png");
    ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 2000));
  }
  // One distinct size means the view had the same number of children at every letter; an object
  // left behind by a step would add a second size.
  EXPECT_EQ(viewSizes.size(), 1u);
  EXPECT_EQ(stored()["lvl"], 1);
  EXPECT_EQ(stored()["completed"], 100);
  back();
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  EXPECT_TRUE(leftoversAtHome().empty());
  openGame("letters");
  EXPECT_EQ(game()->currentStep(), "a");
}

TEST_F(LettersGame, ResumesAtEveryKindOfStep) {
  struct Case {
    nlohmann::json lvl;
    std::string step;
    std::set<std::string> sheets;  // letter sheets held once the step is up
    size_t tiles;                  // 0: a letter puzzle
  };
  const std::vector<Case> cases = {
      {nullptr, "a", {"a", "b", "c"}, 0},   {2, "b", {"b", "c", "d"}, 0},   {24, "pqr", {"p", "q", "r"}, 3},
      {34, "z", {"z"}, 0},                  {35, "yz", {"y", "z"}, 2},      {36, "rand1", {}, 3},
      {0, "a", {"a", "b", "c"}, 0},         {39, "a", {"a", "b", "c"}, 0},  {2.5, "a", {"a", "b", "c"}, 0},
      {"b", "a", {"a", "b", "c"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("lvl " + c.lvl.dump());
    openAt(c.lvl);
    ASSERT_TRUE(game());
    EXPECT_EQ(game()->currentStep(), c.step);
    if (c.tiles == 0) {
      // Shown whole during the entry fade, active as soon as the scene is entered.
      ASSERT_TRUE(puzzle());
      EXPECT_EQ(puzzle()->stage(), LetterPuzzle::Stage::Active);
      EXPECT_TRUE(puzzle()->glyph()->isVisible);
    } else {
      ASSERT_TRUE(waitFor([&] { return tiles().size() == c.tiles; }, 4000));
    }
    const auto loaded = game()->loadedLetterSheets();
    // An empty expected set means the letters are drawn at random, so only their number is checked
    // below.
    if (!c.sheets.empty()) { EXPECT_EQ(std::set<std::string>(loaded.begin(), loaded.end()), c.sheets); }
    if (c.step == "rand1") {
      EXPECT_EQ(std::set<std::string>(loaded.begin(), loaded.end()).size(), 3u) << "three distinct letters";
    }
    advance(1000);
    if (c.step == "yz")
      for (auto& t : tiles()) {
        EXPECT_NEAR(half(t, "tileLeft")->xScale, 17.0 / 30, 1e-9);
        // The lower row, where its halves would run off the screen, stands on its bottom edge.
        const double y = half(t, "tileLeft")->y, bottom = half(t, "tileLeft")->contentBounds().yMax;
        EXPECT_TRUE(std::abs(y - (contentHeight() / 2 - 50)) < 1e-6 || std::abs(y - (contentHeight() - 50)) < 1e-6 ||
                    std::abs(bottom - (contentHeight() - pf::display().screenOriginY())) < 1e-6)
            << y;
      }
  }
}

TEST_F(LettersGame, FinishingAReviewRaisesProgressAndNeverLowersIt) {
  openAt(24);
  joinAll(3);
  advance(100);
  EXPECT_EQ(stored()["lvl"], 25);
  EXPECT_NEAR(stored()["completed"].get<double>(), 24 / 38.0 * 100, 1e-9);

  start();
  nlohmann::json record = storedUserData();
  record["lettersProgress"] = 1;
  record["lettersCompleted"] = 50;
  writeUserData(record);
  restart();
  openGame("letters");
  playLetter("a");
  advance(100);
  EXPECT_EQ(stored()["lvl"], 2);
  EXPECT_EQ(stored()["completed"], 50);
}

// Replaying a letter review goes back to the first letter of its block, so "abc" restarts at "a"
// and "yz" at "y". A random level restarts itself, and finishing it again must still lead on to
// "rand2".
TEST_F(LettersGame, ReplayAtCheckpoints) {
  struct Case {
    int lvl;
    std::string review, replayed;
    size_t tiles;
  };
  for (const Case& c : std::vector<Case>{{4, "abc", "a", 3}, {35, "yz", "y", 2}, {36, "rand1", "rand1", 3}}) {
    SCOPED_TRACE(c.review);
    openAt(c.lvl);
    joinAll(c.tiles);
    ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame"; }, 5500));
    advance(500);
    tapOn("ButtonBuy:replay.png");
    ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 2000));
    EXPECT_EQ(game()->currentStep(), c.replayed);
    if (c.replayed.size() == 1) {
      ASSERT_TRUE(waitFor([&] { return puzzle() && puzzle()->stage() == LetterPuzzle::Stage::Active; }, 3500));
      EXPECT_EQ(puzzle()->name, "LetterPuzzle " + c.replayed);
    } else {
      ASSERT_TRUE(waitFor([&] { return tiles().size() == 3; }, 4000));
      joinAll(3);
      ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame"; }, 5500));
      advance(500);
      tapOn("ButtonBuy:next.png");
      ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 2000));
      EXPECT_EQ(game()->currentStep(), "rand2");
    }
  }
}

// Only the place is kept on leaving, not the scattered pieces: place 2 stays stored and "b" comes
// back unbroken.
TEST_F(LettersGame, LeavingAScatteredLetterBringsItBackWhole) {
  openAt(2);
  ASSERT_TRUE(puzzle());
  // A touch near the corner breaks the letter; the wait after it covers the scattering, since the
  // stage must be Broken before leaving.
  tap({15, 15});
  advance(2200);
  ASSERT_EQ(puzzle()->stage(), LetterPuzzle::Stage::Broken);
  back();
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  EXPECT_EQ(stored()["lvl"], 2);
  EXPECT_TRUE(leftoversAtHome().empty());
  openGame("letters");
  ASSERT_TRUE(puzzle());
  EXPECT_EQ(puzzle()->name, "LetterPuzzle b");
  EXPECT_EQ(puzzle()->stage(), LetterPuzzle::Stage::Active);
  EXPECT_TRUE(puzzle()->glyph()->isVisible);
}

}  // namespace

namespace {

// A piece dropped on the home button glides back to its spot: a finger that takes it there takes the
// piece, and the letter does not start over at the menu.
TEST_F(LettersGame, APieceOverTheHomeButtonTakesTheTouchFirst) {
  openAt(1);
  ASSERT_TRUE(waitFor([&] { return puzzle() && puzzle()->stage() == LetterPuzzle::Stage::Active; }, 4000));
  tap({contentWidth() / 2, contentHeight() / 2});
  advance(2200);
  const auto& piece = puzzle()->pieces().front();
  const pf::Point home = centreOf("ButtonBuy:home.png");
  drag(centreOf(piece.img), home, 200);
  // The second finger lands right after the drop, with no wait between, while the piece is still
  // over the button. Once it had glided away, the touch would reach the button instead.
  touch(2, pf::TouchPhase::Began, home);
  touch(2, pf::TouchPhase::Ended, home);
  advance(500);
  EXPECT_EQ(scene(), views::SceneLetters::kName);
  // Still Broken means the letter neither started over nor was completed by the touch.
  EXPECT_EQ(puzzle()->stage(), LetterPuzzle::Stage::Broken);
}

}  // namespace
