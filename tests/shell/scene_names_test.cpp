#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/engine.h"
#include "shell/game_progress.h"
#include "shell/game_scene.h"
#include "shell/game_scene_names.h"
#include "shell/parental_popup.h"
#include "shell/scene_main_menu.h"
#include "shell/scene_mid_game.h"
#include "shell/scene_more_apps.h"
#include "shell/scene_parent_zone.h"
#include "support/app_fixture.h"

namespace {

class SceneNamesTest : public apptest::AppFixture {};

// Every scene the app enters or opens is registered once the app has started: the shell's constants,
// every game, and any name the code spells out where it changes scene.
TEST_F(SceneNamesTest, EveryNameTheAppEntersIsRegistered) {
  start();
  std::set<std::string> names = {shell::SceneMainMenu::kName, shell::SceneParentZone::kName,
                                 shell::SceneMoreApps::kName, shell::ParentalPopup::kName,
                                 shell::SceneMidGame::kName};
  for (shell::GameKey key : shell::kShelfOrder) names.insert(shell::gameSceneName(shell::keyName(key)));

  std::regex call(R"((changeScene|openOverlay)\(\s*"([^"]+)\")");
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LL_SOURCE_DIR "/src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ++files;
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) names.insert((*m)[2]);
  }
  ASSERT_GT(files, 50u) << "the sources were not found";
  for (const std::string& n : names) EXPECT_TRUE(pf::scenes().hasScene(n)) << n;
}

// Each game's name leads to that game's own scene, not to another game's.
TEST_F(SceneNamesTest, EveryGameNameLeadsToItsOwnGame) {
  start();
  for (shell::GameKey key : shell::kShelfOrder) {
    std::string name = shell::gameSceneName(shell::keyName(key));
    auto game = std::dynamic_pointer_cast<shell::GameScene>(pf::scenes().scene(name));
    ASSERT_TRUE(game) << name << " is not a game scene";
    EXPECT_EQ(game->gameKey(), key) << name;
  }
}

}  // namespace
