#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "views/picture_play.h"
#include "views/scene_music.h"
#include "views/scene_shapes2.h"

namespace picturetest {
namespace {

class PictureExtrasTest : public PictureGameTest {
 protected:
  void startWith(bool voice) {
    writeUserData({{"dataVersion", "2.0"}, {"isLector", voice}, {"isSound", true}, {"isMusic", false}});
    start();
  }
};

// The notes over a touched instrument: one every 250 ms in five columns, never two in a row in one
// column and never the first in column 1; the next button takes every rising note away at once.
TEST_F(PictureExtrasTest, NotesRiseInChangingColumnsUntilNext) {
  startWith(true);
  openGame("music");
  ASSERT_NO_FATAL_FAILURE(fillPicture());
  advance(2700);
  auto music = std::dynamic_pointer_cast<views::SceneMusic>(pf::scenes().currentScene());
  ASSERT_TRUE(music);
  auto pic = music->picture();
  ASSERT_TRUE(pic);
  double width = pic->localBounds().width();
  tapOn("picture trumpet");
  std::vector<int> columns;
  std::set<const pf::DisplayObject*> seen;
  for (int frame = 0; frame < 60 * 11 && !isShown(topmost("ButtonBuy:next.png")); ++frame) {
    for (auto& note : music->liveNotes()) {
      if (!seen.insert(note.get()).second) continue;
      double c = (note->x - pic->x) * views::SceneMusic::kColumns / width + 3.2;
      EXPECT_NEAR(c, std::round(c), 1e-6) << "a note between columns";
      columns.push_back(int(std::round(c)));
    }
    advance(1000.0 / 60);
  }
  ASSERT_FALSE(columns.empty()) << "no notes";
  EXPECT_LE(columns.size(), 40u);
  EXPECT_NE(columns.front(), 1);
  for (size_t k = 1; k < columns.size(); ++k) EXPECT_NE(columns[k], columns[k - 1]) << "note " << k;
  for (int c : columns) EXPECT_TRUE(c >= 1 && c <= 5) << c;
  EXPECT_FALSE(music->spawning()) << "notes go on after the sound";

  // A replay brings notes again; next removes them at once.
  tapOn("picture trumpet");
  advance(600);
  EXPECT_FALSE(music->liveNotes().empty());
  tapTop("ButtonBuy:next.png");
  advance(20);
  EXPECT_TRUE(music->liveNotes().empty());
  EXPECT_TRUE(findAllNamed("note").empty());
  EXPECT_FALSE(music->spawning());
  back();
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
}

TEST_F(PictureExtrasTest, WithVoiceOffNoNoteRisesAndNextComesAtOnce) {
  startWith(false);
  openGame("music");
  ASSERT_NO_FATAL_FAILURE(fillPicture());
  advance(2700);
  tapOn("picture trumpet");
  advance(20);
  EXPECT_TRUE(isShown(topmost("ButtonBuy:next.png")));
  advance(1000);
  EXPECT_TRUE(findAllNamed("note").empty());
}

// The shapes2 card: a touch that begins anywhere while it is up (visible yet or not) dismisses it once;
// a finger that was already down does not; the home button leaves, and the same card comes back.
TEST_F(PictureExtrasTest, TheIntroCardTakesTheFirstTouchThatBeginsWhileItIsUp) {
  startWith(true);
  tapOn("ButtonMenu:shapes2");
  advance(100);
  host().touch(7, pf::TouchPhase::Began, 40, 40);  // down before the card comes
  ASSERT_TRUE(waitForScene("views.SceneShapes2"));
  auto game = std::dynamic_pointer_cast<views::SceneShapes2>(pf::scenes().currentScene());
  ASSERT_TRUE(game && game->card());
  EXPECT_DOUBLE_EQ(game->card()->alpha, 0) << "the card shows from 500 ms on";
  host().touch(7, pf::TouchPhase::Ended, 40, 40);
  advance(100);
  ASSERT_TRUE(game->card()) << "a finger down before the card dismissed it";

  // Home leaves without counting, and the same card greets the child again.
  tapOn("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  EXPECT_EQ(storedProgress("shapes2")["lvl"].is_null() ? nlohmann::json(1) : storedProgress("shapes2")["lvl"], 1);
  openGame("shapes2");
  ASSERT_TRUE(game->card());
  EXPECT_EQ(game->card()->name, "intro card Oval");

  // Still invisible: a touch dismisses it; a second touch changes nothing.
  host().tap(60, 60);
  host().tap(80, 60);
  advance(800);
  EXPECT_TRUE(findAllNamed("piece ").empty()) << "the picture came before 1000 ms";
  advance(300);
  EXPECT_FALSE(findAllNamed("piece ").empty());
  EXPECT_FALSE(find("intro card Oval"));
  EXPECT_EQ(liveProgress("shapes2")["lvl"], 2);
}

}  // namespace
}  // namespace picturetest
