// The app from start-up under a seeded monkey: no crash (and, in the sanitizer build, no report), every
// screen the menu reaches visited, the games played rather than only entered, and nothing that a screen
// started still running once it is left.
#include <gtest/gtest.h>

#include <set>

#include "shell/game_progress.h"
#include "shell/game_scene_names.h"
#include "soak.h"

namespace {

struct SoakRun {
  const char* device;
  uint64_t seed;
};

TEST(Soak, TwentyThousandEventsOnBothKindsOfDevice) {
  // The parental gate exists on Apple's devices, the more-apps page and the open parent zone on the others.
  const SoakRun runs[] = {{"iphone5", 7}, {"android-wide", 8}};
  std::set<std::string> reached;
  for (const SoakRun& run : runs) {
    SCOPED_TRACE(run.device);
    harness::SoakOptions o;
    o.device = run.device;
    o.seed = run.seed;
    o.events = 10000;
    o.checkEvery = 2500;
    // The picture games stand at pictures and tiles steps, so that the run reaches both and plays them.
    o.userData = R"({"isMusic": true, "isSound": true, "isLector": true, "isAds": true, "dataVersion": "2.0",
                     "animalsProgress": 17, "musicProgress": 4, "vehiclesProgress": 3, "sportsProgress": 9,
                     "shapes2Progress": 2})";
    harness::SoakReport r = harness::runSoak(o);
    std::cout << run.device << ", seed " << run.seed << ":\n" << r.describe();
    // The games are played, not only entered: most events go to them, and some levels get done.
    EXPECT_GT(r.gameShare(), 0.5) << r.describe();
    EXPECT_GT(r.levelsCompleted(), 0) << r.describe();
    EXPECT_TRUE(r.leftovers.empty()) << r.describe();
    EXPECT_EQ(r.faults, 0u) << r.describe();
    EXPECT_TRUE(r.deaf.empty()) << r.describe();
    EXPECT_TRUE(r.heapGrowthJudged()) << r.describe();
    EXPECT_LT(r.heapGrowthPerEntry(), harness::SoakReport::kMaxGrowthPerEntry) << r.describe();
    for (auto& [name, n] : r.scenes) reached.insert(name);
    for (auto& [name, n] : r.overlays) reached.insert(name);
  }
  std::set<std::string> screens{"SceneMainMenu", "ParentalPopup", "SceneParentZone", "SceneMoreApps", "SceneMidGame"};
  for (shell::GameKey k : shell::kShelfOrder) screens.insert(shell::gameSceneName(shell::keyName(k)));
  for (const std::string& s : screens)
    if (!reached.count(s)) ADD_FAILURE() << "no run reached " << s;
}

}  // namespace
