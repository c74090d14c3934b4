// The soak's aimed gestures, alone, play every game from a fresh start far enough to complete levels:
// what the soak reports as played is reachable by its aim in each game.
#include <gtest/gtest.h>

#include "game_moves.h"
#include "monkey.h"
#include "shell/game_scene_names.h"
#include "support/app_fixture.h"

namespace {

class AimedPlay : public apptest::AppFixture {};

TEST_F(AimedPlay, CompletesLevelsOfEveryGameFromAFreshStart) {
  for (shell::GameKey k : shell::kShelfOrder) {
    const std::string key(shell::keyName(k));
    SCOPED_TRACE(key);
    start({.device = "iphone5"});
    openGame(key);
    harness::Monkey monkey(host(), 5);
    std::mt19937_64 rng(11);
    std::map<std::string, long> aimed;
    for (double until = host().now() + 60000; host().now() < until;) {
      if (auto a = harness::aimAtScreen(host(), rng); a && !a->path.empty()) {
        ++aimed[a->what];
        monkey.perform(*a);
      } else {
        monkey.runFrames(10);
      }
    }
    std::string tried;
    for (auto& [what, n] : aimed) tried += " " + what + " " + std::to_string(n);
    nlohmann::json progress = state()["progress"][key];
    EXPECT_TRUE(progress["completed"].is_number() && progress["completed"].get<double>() > 0)
        << progress.dump() << " after" << tried << ", on " << scene();
    EXPECT_EQ(monkey.fingersDown(), 0);
  }
}

}  // namespace
