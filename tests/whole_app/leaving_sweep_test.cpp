// A child leaves a game at every moment of its first level, and across the end of a level and of a
// checkpoint, by the home button or the back key; then touches the menu, the parent zone and another
// game. Nothing of the game left may run after the leave, and nothing may stay behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "shell/sound/theme_channel.h"
#include "support/game_play.h"

namespace {

using apptest::AppFixture;
using nlohmann::json;
namespace play = apptest::play;

constexpr double kStepMs = 10;

enum class Way { Home, Back };

struct Row {
  std::string name;
  std::string game;
  // The stored place the game starts from; null: a first start.
  json lvl;
  Way way;
  // The child's play from the tap on the game's button on: its end is the end of the sweep.
  std::function<void(AppFixture&)> timeline;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string sceneOf(const std::string& game) {
  std::string s = "views.Scene" + game;
  s[11] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[11])));
  return s;
}

void waitForGame(AppFixture& f, const std::string& scene) {
  ASSERT_TRUE(f.waitForScene(scene)) << "not in " << scene << " but in " << f.scene();
}

// The first step of a picture game, and the start of the second.
void firstPicture(AppFixture& f, const std::string& game) {
  const std::string scene = sceneOf(game);
  ASSERT_NO_FATAL_FAILURE(waitForGame(f, scene));
  const std::string step = play::pictureSequence(scene.substr(6)).front();
  ASSERT_NO_FATAL_FAILURE(play::fillPicture(f));
  if (game == "sports") return f.advance(6100);
  f.advance(2700);
  f.tapOn("picture " + step);
  ASSERT_TRUE(f.waitFor([&] { return f.isShown(play::topmost(f, "ButtonBuy:next.png")); }, 15000));
  play::tapTop(f, "ButtonBuy:next.png");
  f.advance(2100);
}

// A picture game's tiles step, the way back to the game, its checkpoint and what follows next.
void tilesToCheckpoint(AppFixture& f) {
  ASSERT_NO_FATAL_FAILURE(play::joinPuzzleTiles(f));
  ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, 6000)) << "no checkpoint";
  ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  f.advance(2000);
}

void checkpointThenNext(AppFixture& f, double maxMs, double afterMs) {
  ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, maxMs)) << "no checkpoint";
  ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  f.advance(afterMs);
}

const play::TracingFinger& finger() {
  static const play::TracingFinger f;
  return f;
}

std::vector<Row> rows() {
  // Read when a case runs: the rows are made before the resources are known.
  auto trace = [](size_t place) { return play::placesOf("SceneTracing").at(place - 1); };
  struct Game {
    std::string game;
    std::function<void(AppFixture&)> fresh;
    json midLvl;
    std::function<void(AppFixture&)> mid;
    const char* midName = "mid";
  };
  const std::vector<Game> games = {
      {"colors",
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneColors"));
         ASSERT_NO_FATAL_FAILURE(play::finishColourLevel(f, true));
         f.advance(3000);
       },
       "ybr",
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneColors"));
         ASSERT_NO_FATAL_FAILURE(play::finishColourLevel(f, false));
         checkpointThenNext(f, 8000, 3000);
       }},
      {"letters",
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneLetters"));
         ASSERT_NO_FATAL_FAILURE(play::playLetter(f, "a"));
         f.advance(3000);
       },
       4,
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneLetters"));
         ASSERT_NO_FATAL_FAILURE(play::joinLetterTiles(f, 3));
         checkpointThenNext(f, 5500, 3000);
       }},
      {"numbers",
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneNumbers"));
         ASSERT_NO_FATAL_FAILURE(play::playNumber(f, 1));
         f.advance(3000);
       },
       10,
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneNumbers"));
         ASSERT_NO_FATAL_FAILURE(play::playNumbersReview(f));
         checkpointThenNext(f, play::kNumbersWaitMs, 3000);
       }},
      {"tracing",
       [=](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneTracing"));
         ASSERT_NO_FATAL_FAILURE(finger().traceLevel(f, trace(1)));
         ASSERT_TRUE(f.waitFor([&] { return finger().levelShown(f) == trace(2); }, 20000));
         f.advance(1000);
       },
       4,
       [=](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneTracing"));
         ASSERT_NO_FATAL_FAILURE(finger().traceLevel(f, trace(4)));
         ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f) && f.isShown(f.find("ButtonBuy:next.png")); }, 20000));
         f.advance(400);
         ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
         f.advance(2000);
       }},
      {"shapes",
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneShapes"));
         ASSERT_NO_FATAL_FAILURE(play::passShapesIntro(f, "circle"));
         ASSERT_NO_FATAL_FAILURE(play::fillPicture(f));
         f.advance(6100);
       },
       4,
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneShapes"));
         ASSERT_NO_FATAL_FAILURE(play::passShapesIntro(f, "circle"));
         ASSERT_NO_FATAL_FAILURE(play::fillPicture(f));
         checkpointThenNext(f, 6000, 2000);
       }},
      {"shapes2",
       [](AppFixture& f) {
         ASSERT_NO_FATAL_FAILURE(waitForGame(f, "views.SceneShapes2"));
         ASSERT_TRUE(f.waitFor([&] { return f.isShown(f.find("intro card Oval")); }, 3000)) << "no card";
         f.advance(1000);
         f.tap({f.contentWidth() / 2, f.contentHeight() / 2});
         f.advance(1100);
         ASSERT_NO_FATAL_FAILURE(play::fillPicture(f));
         f.advance(6100);
       },
       13, tilesToCheckpoint, "tiles"},
  };
  std::vector<Row> out;
  auto add = [&](const std::string& game, const char* start, json lvl, const std::function<void(AppFixture&)>& timeline) {
    for (Way way : {Way::Home, Way::Back})
      out.push_back({game + "_" + start + (way == Way::Home ? "_home" : "_back"), game, lvl, way, timeline});
  };
  for (const Game& g : games) {
    add(g.game, "fresh", nullptr, g.fresh);
    add(g.game, g.midName, g.midLvl, g.mid);
  }
  // The picture games: their first picture; from their first tiles step, the tiles level itself.
  for (const char* game : {"animals", "music", "vehicles", "sports"}) {
    add(game, "fresh", nullptr, [game](AppFixture& f) { firstPicture(f, game); });
    add(game, "tiles", 4, tilesToCheckpoint);
  }
  return out;
}

class LeavingSweep : public AppFixture, public ::testing::WithParamInterface<Row> {
 protected:
  // Another game whose button is in sight on the menu, cheap to enter.
  static std::string otherGame(const Row& row) { return row.game == "numbers" ? "shapes" : "numbers"; }

  // The home button in sight (the overlay's over a game's), or else the back key.
  void leave(Way way) {
    pf::ObjectPtr home;
    if (way == Way::Home) {
      liftFingers();
      for (auto& b : findAllNamed("ButtonBuy:home.png"))
        if (isShown(b) && b->isVisible) home = b;
    }
    if (home) tap(centreOf(home));
    else back();
  }

  // Plays that started since the index, but on the theme's channel.
  std::vector<std::string> playsSince(size_t from) const {
    std::vector<std::string> out;
    const auto& log = audioLog();
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].op == "play" && log[i].channel != shell::kThemeChannel) out.push_back(log[i].path);
    return out;
  }

  // The child after the leave: the menu, the parent zone and another game, each touched.
  void touchAround(const std::string& other) {
    const double w = contentWidth(), h = contentHeight();
    tap({w / 2, 6});
    drag({w * 0.7, h * 0.7}, {w * 0.5, h * 0.7}, 100);
    advance(300);
    tapOn("ButtonImage:b_parent_settings");
    ASSERT_TRUE(waitForScene("SceneParentZone")) << "no parent zone: " << scene();
    tap({w / 2, 6});
    drag({w * 0.65, h * 0.7}, {w * 0.65, h * 0.5}, 100);
    back();
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    ASSERT_NO_FATAL_FAILURE(openGame(other));
    tap({w / 2, 12});
    drag({w * 0.3, h * 0.5}, {w * 0.5, h * 0.5}, 100);
    back();
    ASSERT_TRUE(waitForScene("SceneMainMenu")) << "the back key did not leave " << other;
  }

  // Leaves the game now, the child goes on to the menu, the parent zone and another game, and nothing
  // of the game may run or stay.
  void leaveAndLook(const Row& row) {
    // Pressed while the game is still coming in, or while the screen is already on its way to another,
    // home and back do nothing: pressed again once that is over.
    size_t heard = 0;
    for (int tries = 0; tries < 4; ++tries) {
      leave(row.way);
      heard = audioLog().size();
      if (waitForScene("SceneMainMenu", 1000)) break;
      ASSERT_TRUE(waitFor([&] { return !pf::scenes().busy(); }, 3000));
    }
    ASSERT_TRUE(waitForScene("SceneMainMenu")) << "not left; on " << scene() << " " << overlay();
    EXPECT_TRUE(playsSince(heard).empty()) << "played while leaving: " << playsSince(heard).front();
    EXPECT_EQ(overlay(), "");
    liftFingers();
    EXPECT_EQ(pf::input().activeTouches(), 0u) << "a finger stayed down";
    const json place = state()["progress"][row.game];
    ASSERT_NO_FATAL_FAILURE(touchAround(otherGame(row)));
    EXPECT_EQ(state()["progress"][row.game], place) << "the game moved on after it was left";
    const auto left = leftoversAtHome();
    EXPECT_TRUE(left.empty()) << left.front();
  }

  // Whether leaving now went well, in a copy of the process: a crash there fails here.
  bool leftInACopy(const Row& row) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
      everyMs(0, nullptr);
      leaveAndLook(row);
      std::fflush(stdout);
      std::fflush(stderr);
      _exit(HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      ADD_FAILURE() << "no copy of the process to leave in";
      return false;
    }
    if (WIFSIGNALED(status)) ADD_FAILURE() << "the app crashed (signal " << WTERMSIG(status) << ")";
    else if (WEXITSTATUS(status) != 0) ADD_FAILURE() << "the checks above failed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// Each moment is looked at in a copy of the process made there (fork: the headless app runs on one
// thread), so that the script plays once and each leave costs only what follows it. Moments between
// the same two frames with no input between them are one and the same, and looked at once.
TEST_P(LeavingSweep, NothingOfTheGameRunsOnceItIsLeft) {
  const Row& row = GetParam();
  if (!row.lvl.is_null()) writeUserData({{"dataVersion", "2.0"}, {row.game + "Progress", row.lvl}});
  start({.edition = row.lvl.is_null() ? "FULL" : "ADS"});
  // Visited once before, so that what a first visit loads for good is not loaded again in every copy.
  ASSERT_NO_FATAL_FAILURE(touchAround(otherGame(row)));
  ASSERT_NO_FATAL_FAILURE(showGameButton(row.game));
  tapOn("ButtonMenu:" + row.game);
  const double from = host().now();
  struct Failed {};
  auto look = [&] {
    SCOPED_TRACE(row.name + ", left " + std::to_string(int(host().now() - from + 0.5)) + " ms after the game's button");
    if (!leftInACopy(row)) throw Failed{};
  };
  everyMs(kStepMs, look);
  try {
    row.timeline(*this);
    everyMs(0, nullptr);
    ASSERT_FALSE(HasFatalFailure()) << "the timeline did not play";
    look();
  } catch (const Failed&) {
  }
  // Left here too, so that what the game keeps for the process (its levels' filled slots) is put back
  // for the next case in this process.
  everyMs(0, nullptr);
  leftoversAtHome();
}

INSTANTIATE_TEST_SUITE_P(EveryGame, LeavingSweep, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
