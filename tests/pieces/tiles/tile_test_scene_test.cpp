/*
 * Opens the tile test scene on a headless host and checks what it shows, how it restarts and steps
 * on, and what it frees when left. A test opens a screen through the fixture, moves the virtual
 * clock past the intro, then drags, taps or presses a key. Results are read back from the named
 * display objects, the caption, the console lines and the log of the recording audio service. Host
 * and global app state are set up for each test and dropped after it.
 */
#include "pieces/tile_test_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "pieces/matching_tile.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shell/app_state.h"
#include "shell/back_key.h"
#include "shell/sound/sound_module.h"

namespace {

// The scene on the generated resource tree, so that its test pictures and sheet are the real ones.
class TileTestSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* res = std::getenv("LL_RESOURCES");
    // A missing variable leaves SetUp here with host still null; gtest then skips the test body
    // but still calls TearDown.
    ASSERT_TRUE(res) << "LL_RESOURCES is not set";
    shell::app().reset();
    pf::random().seed(3);
    pf::ScreenSetup s;
    s.contentWidth = 480;
    s.contentHeight = 320;
    s.resources = res;
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = res;
    host->attachServices(pf::makeRecordingServices(config));
    pieces::registerTileTestScene();
  }
  void TearDown() override {
    host.reset();
    shell::unloadSoundModule();
    shell::app().reset();
  }
  void open(pieces::TileMember member, int tiles) {
    host->engine().scenes().changeScene(pieces::kTileTestScene, pf::Effect::None, 0,
                                        pieces::TileTestParams{member, tiles});
    // One frame brings the new scene up while its tiles are still at alpha 0, which the first test
    // relies on.
    host->frames(1);
  }
  std::shared_ptr<pieces::MatchingTile> tile(int i) {
    // A name that is not found gives null, which is how the tests see that a tile is absent.
    return std::dynamic_pointer_cast<pieces::MatchingTile>(host->find("tile" + std::to_string(i)));
  }
  std::string caption() {
    auto view = host->engine().scenes().currentScene()->view();
    for (auto& c : view->children())
      if (auto t = std::dynamic_pointer_cast<pf::TextObject>(c)) return t->text();
    return "";
  }
  std::unique_ptr<pf::HeadlessHost> host;
};

TEST_F(TileTestSceneTest, ShowsOneTwoAndThreeTilesOfEachMemberWithEveryPictureFound) {
  for (auto member : {pieces::TileMember::Puzzle, pieces::TileMember::Puzzle2, pieces::TileMember::PuzzleNumbers}) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(testing::Message() << int(member) << " x " << n);
      open(member, n);
      for (int i = 1; i <= n; ++i) {
        ASSERT_TRUE(tile(i));
        EXPECT_DOUBLE_EQ(tile(i)->alpha, 0);
        EXPECT_FALSE(tile(i)->leftHalf()->hasTouchListener());
      }
      // One tile is also opened after a screen of three, so this shows that the earlier screen's
      // tiles are gone.
      EXPECT_FALSE(tile(n + 1));
      // 700 ms is past the appearance at 500 ms but inside the 1000 ms glide that follows: the
      // halves listen while they still move.
      host->advance(700);
      for (int i = 1; i <= n; ++i) {
        EXPECT_DOUBLE_EQ(tile(i)->alpha, 1);
        EXPECT_DOUBLE_EQ(tile(i)->leftHalf()->shade->alpha, 1);
        EXPECT_TRUE(tile(i)->rightHalf()->hasTouchListener());
        EXPECT_TRUE(tile(i)->leftHalf()->content);
      }
    }
  }
  // The nine screens share one console, so a single pass at the end covers them.
  for (const auto& line : host->console()) {
    EXPECT_EQ(line.find("no frame"), std::string::npos) << line;
    EXPECT_EQ(line.find("cannot read the size"), std::string::npos) << line;
  }
}

TEST_F(TileTestSceneTest, JoiningEveryPairStartsTheScreenAgainAndNextWalksTheMembers) {
  open(pieces::TileMember::PuzzleNumbers, 1);
  host->advance(1700);  // shown at 500 ms, home after the 1000 ms intro
  auto only = tile(1);
  ASSERT_TRUE(only);
  EXPECT_EQ(caption(), "PuzzleNumbers: 1 tile");
  pf::Point right = only->rightHalf()->position();
  pf::Point left = only->leftHalf()->position();
  host->drag(right.x, right.y, left.x + 100, left.y, 200);
  host->advance(400);
  EXPECT_TRUE(only->joined());
  EXPECT_EQ(caption(), "All joined!");
  host->advance(1500);
  ASSERT_TRUE(tile(1));
  // The pointer in only keeps the old tile alive, so the new one cannot reuse its address and pass
  // for it.
  EXPECT_NE(tile(1), only);
  EXPECT_TRUE(only->removed());

  // After the last count of the last member comes the first member again.
  auto next = host->find("tileTestNext");
  ASSERT_TRUE(next);
  // The restart kept both member and count, so the first tap leads to two tiles.
  for (const char* expected :
       {"PuzzleNumbers: 2 tiles", "PuzzleNumbers: 3 tiles", "Puzzle: 1 tile", "Puzzle: 2 tiles"}) {
    host->tap(next->x, next->y);
    EXPECT_EQ(caption(), expected);
  }
}

TEST_F(TileTestSceneTest, HomeAndTheBackKeyLeaveItAndEveryVoiceItsTilesLoadedIsFreed) {
  struct Menu : pf::Scene {};
  host->engine().scenes().registerScene("SceneMainMenu", [] { return std::make_shared<Menu>(); });
  host->engine().input().addKeyListener(shell::onBackKey);
  auto& audio = dynamic_cast<pf::RecordingAudioService&>(*host->services().audio);
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "home button");
    audio.clearLog();
    // Every member, so that every group the tiles speak through has clips loaded.
    for (auto member : {pieces::TileMember::Puzzle, pieces::TileMember::Puzzle2, pieces::TileMember::PuzzleNumbers})
      open(member, 3);
    host->advance(700);
    if (byKey) {
      EXPECT_FALSE(host->key("back", "down"));
      // The key acts on its release: the press is reported as not handled, the release as handled.
      EXPECT_TRUE(host->key("back", "up"));
    } else {
      auto home = host->find("homeButton");
      ASSERT_TRUE(home);
      pf::Bounds b = home->contentBounds();
      host->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    host->advance(400);
    EXPECT_EQ(host->engine().scenes().currentSceneName(), "SceneMainMenu");
    EXPECT_FALSE(shell::app().backButtonCallback);

    // A multiset, because a clip loaded twice needs two frees. Erasing through the iterator takes
    // out one entry, where erasing by path would drop every copy. The common clips are left out of
    // the balance.
    std::multiset<std::string> held;
    for (const auto& e : audio.log()) {
      if (e.op == "load" && e.path.find("audio/common/") == std::string::npos) held.insert(e.path);
      if (e.op == "free" && held.count(e.path)) held.erase(held.find(e.path));
    }
    // With nothing loaded, an empty set would prove nothing.
    EXPECT_TRUE(std::any_of(audio.log().begin(), audio.log().end(), [](auto& e) { return e.op == "load"; }));
    EXPECT_TRUE(held.empty()) << held.size() << " clips still loaded, e.g. " << (held.empty() ? "" : *held.begin());
  }
}

}  // namespace
