/*
 * Brings the app to one screen after another on several display setups and in two editions, and
 * checks the layout at each stop. Each parameter triple starts the app through the fixture, and
 * its last member picks one walk. A walk stores a place in a game's progress, changes the scene,
 * waits until the moving parts have come to rest, and only then calls the shared expectations.
 * Those read the live display objects, so a check made too early would judge pieces still in
 * flight. Most checks are non-fatal, so one run can report several bad screens, while a screen
 * that does not come up ends its walk.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "layout/touch_layout.h"
#include "pieces/letter_puzzle.h"
#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "platform/scroll_view.h"
#include "shell/app_state.h"
#include "shell/parental_popup.h"
#include "shell/scene_main_menu.h"
#include "shell/scene_more_apps.h"
#include "shell/scene_parent_zone.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "views/colors_levels.h"
#include "views/picture_steps.h"
#include "views/scene_colors.h"
#include "views/scene_letters.h"
#include "views/scene_shapes.h"
#include "views/tracing_levels.h"

namespace {

namespace play = apptest::play;

// The name becomes part of the generated test name, so it must be unique in kSetups and hold only
// letters, digits and underscores.
struct Setup {
  const char* name;
  const char* device;
  const char* pixels;  // empty: the device's own
};

// The five device classes, a very wide phone (20:9) and a 4:3 tablet of the last class.
const Setup kSetups[] = {{"ipad", "ipad", ""},
                         {"iphone5", "iphone5", ""},
                         {"iphone4", "iphone4", ""},
                         {"androidWide", "android-wide", ""},
                         {"android", "android", ""},
                         {"phone1080x2400", "android-wide", "1080x2400"},
                         {"tablet1536x2048", "android", "1536x2048"}};

// What one case walks through: the shell's screens, or every step of one game.
const std::vector<std::string> kParts = {"shell",  "tracing", "letters",  "numbers", "colors", "shapes",
                                         "sports", "vehicles", "shapes2", "music",   "animals"};

using Param = std::tuple<Setup, std::string, std::string>;

// On every screen of the app, in both editions: whatever a child can touch lies wholly on the screen,
// below the banner where one shows, and over nothing else that takes touches; pieces and tiles rest so
// from the moment they have come in; every game shows its home button at one size and its background
// over the whole screen.
class LayoutTest : public apptest::AppFixture, public testing::WithParamInterface<Param> {
 protected:
  // A fatal failure while the app starts also ends SetUp, and the test body is then not run
  // against a half-started app.
  void SetUp() override {
    const auto& [setup, edition, part] = GetParam();
    ASSERT_NO_FATAL_FAILURE(start({.device = setup.device, .edition = edition, .pixels = setup.pixels}));
  }

  // Each fault becomes its own non-fatal failure, so the walk goes on to its later screens. With
  // no ads controller the layout is judged as having no banner.
  void expectLaidOut(const std::string& where) {
    const auto& ads = shell::app().AdsController;
    for (const std::string& f : layouttest::layoutFaults(ads && ads->isBannerVisible))
      ADD_FAILURE() << where << ": " << f;
  }

  // The same width and height are expected on each setup and in each game. A missing button ends
  // only this helper, not the walk that called it.
  void expectHomeSize(const std::string& where) {
    pf::ObjectPtr home = play::topmost(*this, "ButtonBuy:home.png");
    ASSERT_TRUE(home) << where;
    pf::Bounds b = home->contentBounds();
    EXPECT_NEAR(b.width(), 26.75, 1e-6) << where;
    EXPECT_NEAR(b.height(), 33.75, 1e-6) << where;
  }

  // Every shown background of the game covers the whole screen, margins included.
  void expectBackgroundCovers(const std::string& where) {
    static const std::set<std::string> kBackgrounds{"background",        "colorsBG", "countingBG",
                                                    "appletreeBackground", "tracingBackground", "shapesBG"};
    const pf::Display& d = pf::display();
    // The visible area's origin need not be 0, so the far edges are origin plus size: an origin of
    // -44 with a visible width of 568 gives -44 to 524.
    const pf::Bounds screen{d.screenOriginX(), d.screenOriginY(), d.screenOriginX() + d.visibleWidth(),
                            d.screenOriginY() + d.visibleHeight(), false};
    auto shownBackgrounds = findAll([&](const pf::DisplayObject& o) {
      // Besides the fixed names, any name that starts with "background " counts; the trailing
      // space is part of the prefix.
      bool background = kBackgrounds.count(o.name) || o.name.rfind("background ", 0) == 0;
      return background && o.onStage() && o.effectiveAlpha() > 0;
    });
    // Without this check the loop below would pass on an empty list, for instance after a
    // background was renamed.
    EXPECT_FALSE(shownBackgrounds.empty()) << where;
    for (const auto& o : shownBackgrounds) {
      pf::Bounds b = o->contentBounds();
      // Each shown background must cover the screen by itself. It may reach beyond the edges, and
      // the 1e-6 only absorbs rounding.
      EXPECT_TRUE(b.xMin <= screen.xMin + 1e-6 && b.yMin <= screen.yMin + 1e-6 && b.xMax >= screen.xMax - 1e-6 &&
                  b.yMax >= screen.yMax - 1e-6)
          << where << ": " << o->name << " [" << b.xMin << ", " << b.yMin << " .. " << b.xMax << ", " << b.yMax
          << "] leaves part of the screen bare";
    }
  }

  // A game that leaves stores its own place, so the place to enter at is set once it has gone.
  void enterGame(const std::string& scene, const nlohmann::json& lvl, shell::GameKey key, bool fromTheMenu = true) {
    if (fromTheMenu && this->scene() != shell::SceneMainMenu::kName) {
      pf::scenes().changeScene(shell::SceneMainMenu::kName, pf::Effect::None, 0);
      ASSERT_TRUE(waitForScene(shell::SceneMainMenu::kName));
    }
    // The place is JSON because the games differ: most walks store a number counted from 1, the
    // colors walk a level's name.
    shell::app().progress(key).lvl = lvl;
    // This starts the change but does not wait for a particular scene, since a tiles step ends up
    // in the puzzle scene and not in the one asked for. The caller waits for the scene it expects.
    pf::scenes().changeScene(scene, pf::Effect::None, 0);
    advance(50);
  }

  void walkShell();
  void walkOverlay();
  void walkPictureGame(const std::string& game);
  void walkShapes();
  void walkLetters();
  void walkNumbers();
  void walkColors();
  void walkTracing();
};

void LayoutTest::walkShell() {
  // The shelf's band spans the screen, margins included.
  auto menu = std::dynamic_pointer_cast<shell::SceneMainMenu>(pf::scenes().currentScene());
  // The cast gives null unless the menu is the current scene, so this walk relies on the fixture
  // having left the app there.
  ASSERT_TRUE(menu && menu->scrollView());
  const pf::Display& d = pf::display();
  EXPECT_NEAR(menu->scrollView()->localToContent({0, 0}).x, d.screenOriginX(), 1e-9);
  EXPECT_NEAR(menu->scrollView()->viewWidth(), d.visibleWidth(), 1e-9);
  expectLaidOut("menu");

  // Opened by name and not through a button, so the gate is checked on each setup, whatever its
  // menu offers.
  pf::scenes().openOverlay(shell::ParentalPopup::kName, pf::Effect::None, 0, true);
  advance(100);
  expectLaidOut("gate");
  pf::scenes().closeOverlay();
  advance(100);

  pf::scenes().changeScene(shell::SceneParentZone::kName, pf::Effect::None, 0);
  ASSERT_TRUE(waitForScene(shell::SceneParentZone::kName));
  expectLaidOut("parent zone, rows 1-5");
  for (int top = 1; top <= 5; ++top) {
    // The tap comes before the check, so the label is one row ahead of the counter: top 1 checks
    // rows 2-6 and top 5 checks rows 6-10.
    tapOn("downArrow");
    advance(100);
    expectLaidOut("parent zone, rows " + std::to_string(top + 1) + "-" + std::to_string(top + 5));
  }

  pf::scenes().changeScene(shell::SceneMoreApps::kName, pf::Effect::None, 0);
  ASSERT_TRUE(waitForScene(shell::SceneMoreApps::kName));
  expectLaidOut("more apps");
  walkOverlay();
}

void LayoutTest::walkOverlay() {
  // A checkpoint comes right after the block's tiles level, the end right after the last one.
  for (auto [lvl, where] : {std::pair(5, "checkpoint overlay"), {33, "end overlay"}}) {
    // The game is entered from the puzzle scene, as it is in play when a tiles level has just been
    // finished.
    pf::scenes().changeScene(pieces::PuzzleScene::kName, pf::Effect::None, 0,
                             std::any(pieces::PuzzleParams{"animal1"}));
    ASSERT_TRUE(waitForScene(pieces::PuzzleScene::kName));
    // The false skips the stop at the menu, which would otherwise replace the puzzle scene as the
    // scene being left.
    enterGame("views.SceneAnimals", lvl, shell::GameKey::animals, false);
    ASSERT_TRUE(waitFor([&] { return play::overlayUp(*this); }, 2000)) << where;
    // Over a whole swing of the next button's pulse.
    for (int t = 0; t < 10; ++t) {
      // Ten samples, at 0 to 900 ms, because a button that fits at its smallest could still touch
      // a neighbour or an edge at its largest.
      expectLaidOut(std::string(where) + " at " + std::to_string(100 * t) + " ms");
      advance(100);
    }
  }
}

void LayoutTest::walkPictureGame(const std::string& game) {
  std::string scene = "views.Scene" + game;
  // "views.Scene" has 11 characters, so index 11 is the first letter of the game: "animals" gives
  // "views.SceneAnimals". The cast keeps toupper within the range it is defined for.
  scene[11] = static_cast<char>(std::toupper(static_cast<unsigned char>(scene[11])));
  // The part doubles as the key's name, so a new picture game in kParts needs a key of the same
  // name.
  const shell::GameKey key = *shell::gameKeyNamed(game);
  // Dropping the 6 characters of "views." leaves the sequence's name, such as "SceneAnimals".
  const auto seq = play::pictureSequence(scene.substr(6));
  ASSERT_FALSE(seq.empty());
  // Places count from 1 and the vector from 0, so place i is seq[i - 1]. Skipped checkpoints still
  // use up their number.
  for (size_t i = 1; i <= seq.size(); ++i) {
    const std::string& step = seq[i - 1];
    const std::string where = game + " " + std::to_string(i) + " " + step;
    const views::StepKind kind = views::stepKind(step);
    if (kind == views::StepKind::Checkpoint) continue;  // the overlay's own walk
    enterGame(scene, int(i), key);
    if (kind == views::StepKind::Tiles) {
      ASSERT_TRUE(waitForScene(pieces::PuzzleScene::kName)) << where;
      // The tiles come in at 1000 ms and stand still from then on.
      advance(1300);
    } else {
      ASSERT_TRUE(waitForScene(scene)) << where;
      // The pieces glide out of their slots for 1000 ms.
      advance(1200);
    }
    expectHomeSize(where);
    expectBackgroundCovers(where);
    expectLaidOut(where);
  }
}

void LayoutTest::walkShapes() {
  const auto steps = views::SceneShapes::stepsOf(play::pictureSequence(views::SceneShapes::kSequenceName));
  ASSERT_EQ(steps.size(), 15u);
  for (int p = 1; p <= int(steps.size()); ++p) {
    const auto& step = steps[size_t(p - 1)];
    const std::string where = "shapes " + std::to_string(p) + " " + step.name;
    enterGame(views::SceneShapes::kName, p, shell::GameKey::shapes);
    ASSERT_TRUE(waitForScene(views::SceneShapes::kName)) << where;
    advance(600);
    // The first three blocks open with their shape's intro; a touch dismisses it.
    const bool intro = step.intro || p <= 12;
    if (intro) expectLaidOut(where + ", intro");
    // A step that is only an intro has no board behind it to check, so the walk moves on to the
    // next place.
    if (step.intro) continue;
    if (intro) tap({contentWidth() / 2, contentHeight() / 2});
    advance(2300);
    expectHomeSize(where);
    expectBackgroundCovers(where);
    expectLaidOut(where);
  }
}

void LayoutTest::walkLetters() {
  // Place 1 is entered only to reach the scene's table, which holds the sequence to walk.
  enterGame(views::SceneLetters::kName, 1, shell::GameKey::letters);
  auto* letters = dynamic_cast<views::SceneLetters*>(pf::scenes().currentScene().get());
  ASSERT_TRUE(letters);
  // This must stay a copy: the loop leaves this scene at once, and the pointer to it should not be
  // used after that.
  const std::vector<std::string> seq = letters->table().levelSequence;
  for (size_t p = 1; p <= seq.size(); ++p) {
    const std::string& step = seq[p - 1];
    const std::string where = "letters " + std::to_string(p) + " " + step;
    enterGame(views::SceneLetters::kName, int(p), shell::GameKey::letters);
    ASSERT_TRUE(waitForScene(views::SceneLetters::kName)) << where;
    // A step named by a single character is a letter; a longer name is a review.
    if (step.size() == 1) {
      // The puzzle may not exist yet on the first polls, hence the null test before its stage is
      // read. A tap before the Active stage could not be relied on to break the letter.
      ASSERT_TRUE(waitFor([&] { return play::letterPuzzle(*this) &&
                                       play::letterPuzzle(*this)->stage() == pieces::LetterPuzzle::Stage::Active; },
                          4000))
          << where;
      // A touch breaks the letter; its pieces glide to their spots for 2000 ms.
      tap({contentWidth() / 2, contentHeight() / 2});
      advance(2300);
    } else {
      // A review's tiles come in at 3000 ms.
      advance(4300);
    }
    expectHomeSize(where);
    expectBackgroundCovers(where);
    expectLaidOut(where);
  }
}

void LayoutTest::walkNumbers() {
  for (int n = 1; n <= 12; ++n) {
    const std::string where = "numbers " + std::to_string(n);
    enterGame("views.SceneNumbers", n, shell::GameKey::numbers);
    ASSERT_TRUE(waitForScene("views.SceneNumbers")) << where;
    expectHomeSize(where);
    expectBackgroundCovers(where);
    // Places 1 to 9 each present one number and go on to the tree; 10 to 12 are reviews with two
    // matches.
    if (n <= 9) {
      ASSERT_NO_FATAL_FAILURE(play::watchPresentation(*this, n));
      ASSERT_TRUE(waitFor([&] { return play::numberTilesReady(*this, "numeral pair").size() == 1; }, 8000)) << where;
      expectLaidOut(where + ", numeral pair");
      // Joining the pair is what brings on the tree, so the layout of the pair has to be checked
      // before this. The macro is needed because a fatal failure inside the helper returns only
      // from the helper.
      ASSERT_NO_FATAL_FAILURE(play::joinNumberTiles(*this, "numeral pair", 1));
      ASSERT_TRUE(waitFor([&] { return bool(play::treeReady(*this)); }, 8000)) << where;
      expectBackgroundCovers(where + ", tree");
      expectLaidOut(where + ", tree");
      continue;
    }
    // A random review: the numeral match, then the apple match.
    ASSERT_TRUE(waitFor([&] { return play::numberTilesReady(*this, "numeral match").size() == 3; }, 8000)) << where;
    expectLaidOut(where + ", numeral match");
    // All three pairs must be joined before the apple match appears.
    ASSERT_NO_FATAL_FAILURE(play::joinNumberTiles(*this, "numeral match", 3));
    ASSERT_TRUE(waitFor([&] { return play::numberTilesReady(*this, "apple match").size() == 3; }, 12000)) << where;
    expectLaidOut(where + ", apple match");
  }
}

void LayoutTest::walkColors() {
  const views::ColorLevels& levels = play::colorLevels();
  ASSERT_EQ(levels.count(), 15);
  for (const auto& level : levels.names()) {
    const std::string where = "colors " + level;
    // Levels are entered by name here, not by position.
    enterGame(views::SceneColors::kName, level, shell::GameKey::colors);
    ASSERT_TRUE(waitForScene(views::SceneColors::kName)) << where;
    expectHomeSize(where);
    expectBackgroundCovers(where);
    if (levels.kind(level) == views::ColorLevelKind::SingleColour) {
      advance(1000);
      expectLaidOut(where + ", introduction");
      // A touch brings the objects; the pair comes in at 9000 ms.
      tap({contentWidth() / 2, contentHeight() / 2});
      // The wait outlasts the pair's arrival by 1300 ms, so that the pair has come to rest when it
      // is checked.
      advance(10300);
    } else {
      advance(4300);
    }
    expectLaidOut(where);
  }
}

void LayoutTest::walkTracing() {
  const std::vector<std::string> levels = play::placesOf("SceneTracing");
  ASSERT_EQ(levels.size(), 15u);
  for (size_t i = 1; i <= levels.size(); ++i) {
    const std::string where = "tracing " + levels[i - 1];
    enterGame("views.SceneTracing", int(i), shell::GameKey::tracing);
    ASSERT_TRUE(waitForScene("views.SceneTracing")) << where;
    advance(500);
    expectHomeSize(where);
    expectBackgroundCovers(where);
    expectLaidOut(where);
  }
}

TEST_P(LayoutTest, WhatAChildTouchesLiesOnTheScreenAndOverNothingElse) {
  const std::string& part = std::get<2>(GetParam());
  // Parts without a walk of their own fall through to the picture games: sports, vehicles,
  // shapes2, music and animals. A new part of another kind needs its own branch here.
  if (part == "shell") walkShell();
  else if (part == "shapes") walkShapes();
  else if (part == "letters") walkLetters();
  else if (part == "numbers") walkNumbers();
  else if (part == "colors") walkColors();
  else if (part == "tracing") walkTracing();
  else walkPictureGame(part);
}

// Seven setups, two editions and eleven parts make 154 tests, each with its own start of the app.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         testing::Combine(testing::ValuesIn(kSetups),
                                          testing::Values(std::string("ADS"), std::string("FULL")),
                                          testing::ValuesIn(kParts)),
                         [](const testing::TestParamInfo<Param>& info) {
                           // Gives names such as "ipad_ADS_shell", so a single setup, edition or
                           // part can be picked with a test filter.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param) + "_" +
                                  std::get<2>(info.param);
                         });

}  // namespace
