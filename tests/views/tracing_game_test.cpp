/*
 * Drives the tracing game through the real app with a simulated finger and checks its rules,
 * timing and saved progress. The finger helper reads the same level table as the app and gives
 * each stroke's course in content units, so a test can follow a stroke or stray from it by known
 * distances. Most checks compare the display tree, the audio log and the stored record after the
 * clock has been moved on. Since a stroke accepts a finger only when its pointer is ready, tests
 * that touch by hand wait for the stroke first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/shapes.h"
#include "shell/app_state.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "views/tracing_levels.h"

namespace {

namespace tr = views::tracing;
using nlohmann::json;

// One frame in milliseconds, about 16.7. Tolerances are given in frames because a change shows
// only when a frame has run.
constexpr double kFrame = 1000.0 / 60;

// A child's finger on the tracing game, driven through the real app. It reads the levels the app reads
// and follows each stroke's own points in content units.
class TracingGame : public apptest::AppFixture {
 public:
  // With no stored place nothing is written and the app starts as it stands; a given place is
  // written before start(), which is when it can still be read. The place is json, not int, so
  // that a test can store values of a wrong type.
  void startOn(const std::string& device, std::optional<json> storedLvl = std::nullopt) {
    if (storedLvl) writeUserData({{"dataVersion", "2.0"}, {"tracingProgress", *storedLvl}});
    start({.device = device});
    ASSERT_EQ(levels().size(), 15u);
  }

  const tr::LevelTable& levels() const { return finger_.levels(); }
  std::vector<pf::Point> course(const std::string& level, int stroke) { return finger_.course(*this, level, stroke); }
  pf::Point pointer() { return finger_.pointer(*this); }
  bool waitForStroke(int k) { return finger_.waitForStroke(*this, k); }
  void move(int finger, pf::Point p) { touch(finger, pf::TouchPhase::Moved, p); }
  void traceStroke(const std::string& level, int k) { finger_.traceStroke(*this, level, k); }
  void traceLevel(const std::string& level) { finger_.traceLevel(*this, level); }
  std::string levelShown() { return finger_.levelShown(*this); }

  // The prompt has two recordings, and a play of either counts.
  int keepGoingPlays() const {
    int n = 0;
    for (const auto& e : audioLog())
      if (e.op == "play" && (e.path.find("Tracingkeepgoing") != std::string::npos ||
                             e.path.find("Tracingdontstop") != std::string::npos))
        ++n;
    return n;
  }

  // Level voice clips loaded and not freed again.
  int levelClipsHeld() const {
    // A running balance over the log: two loads and one free leave 1, and 0 means each load was
    // matched. Paths with "/Tracing" are left out, which covers the keep-going prompts, as they do
    // not belong to a single level.
    int n = 0;
    for (const auto& e : audioLog()) {
      if (e.path.find("audio/tracing/") == std::string::npos || e.path.find("/Tracing") != std::string::npos) continue;
      if (e.op == "load") ++n;
      if (e.op == "free") --n;
    }
    return n;
  }

  // The place is saved only when the level ends, after the reveal, the spoken line and the fade,
  // hence the long limit of 20 s.
  bool waitForStored(int lvl) {
    return waitFor([&] { return storedProgress("tracing")["lvl"] == lvl; }, 20000);
  }

  apptest::play::TracingFinger finger_;
};

TEST_F(TracingGame, AChildTracesAllFifteenLevelsFromAFreshStart) {
  startOn("iphone5");  // 1136 x 640 pixels
  openGame("tracing");
  const std::vector<std::string> sequence = apptest::play::placesOf("SceneTracing");
  ASSERT_EQ(sequence.size(), 15u);
  for (int i = 1; i <= 15; ++i) {
    const std::string& level = sequence[size_t(i - 1)];
    SCOPED_TRACE(level);
    ASSERT_TRUE(waitFor([&] { return levelShown() == level; }, 3000)) << "showing " << levelShown();
    traceLevel(level);
    // A fatal assertion inside a helper returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // After the last level the place wraps to 1, while the share, checked below the loop, stays at
    // 100.
    const int next = i < 15 ? i + 1 : 1;
    ASSERT_TRUE(waitForStored(next)) << "stored " << storedProgress("tracing");
    if (i < 15) { EXPECT_NEAR(storedProgress("tracing")["completed"].get<double>(), i / 15.0 * 100, 1e-9); }
    const bool checkpoint = i == 4 || i == 7 || i == 10;
    if (checkpoint) {
      // Two frames are enough here, unlike after level 15, where the overlay comes 500 ms later.
      advance(kFrame * 2);
      EXPECT_EQ(overlay(), "SceneMidGame") << "the checkpoint opens at once";
      ASSERT_TRUE(waitFor([&] { return isShown(find("ButtonBuy:next.png")); }, 1000));
      advance(400);
      tapOn("ButtonBuy:next.png");
    } else if (i < 15) {
      EXPECT_EQ(overlay(), "");
    }
  }
  EXPECT_EQ(storedProgress("tracing")["completed"], 100);
  EXPECT_EQ(overlay(), "") << "the last overlay waits 500 ms";
  ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame"; }, 600));
  advance(400);
  EXPECT_FALSE(isShown(find("ButtonBuy:next.png"))) << "after the last level there is no next";
  EXPECT_TRUE(isShown(find("ButtonBuy:replay.png")));
  EXPECT_EQ(keepGoingPlays(), 0) << "a finger that stays on the stroke hears no keep-going";
}

TEST_F(TracingGame, AWanderingFingerIsHeldBack) {
  startOn("iphone5");
  openGame("tracing");
  ASSERT_TRUE(waitForStroke(1));
  const pf::Point p0 = pointer();
  const std::vector<pf::Point> c = course("horizontal", 1);  // left to right
  // Offsets are taken from where the pointer is at the moment of the call, not from its first
  // position, so each step below is relative to the result of the one before.
  auto at = [&](double dx, double dy) { return pf::Point{pointer().x + dx, pointer().y + dy}; };
  struct Step {
    const char* what;
    int finger;
    pf::TouchPhase phase;
    double dx, dy;     // from the pointer
    double moved;      // how far the pointer then is from where it stood
    int voices;        // keep-going plays so far
  };
  const pf::TouchPhase began = pf::TouchPhase::Began, moved = pf::TouchPhase::Moved, ended = pf::TouchPhase::Ended;
  // The steps form one run and depend on their order. Finger 1 grabs at 25 units, not at 45, and
  // loses its hold at 61. The touch at 20 takes hold again without a sound, which is why the same
  // finger can lead on later and why lifting it then plays a second prompt. The pointer moves
  // twice, by 30 and by 10, so it ends 40 units along the stroke.
  const Step steps[] = {
      {"down 45 away does not grab", 1, began, 0, 45, 0, 0},
      {"ahead but still 45 away", 1, moved, 20, 45, 0, 0},
      {"within 30: grabbed, but nothing ahead is closer", 1, moved, 0, 25, 0, 0},
      {"40 ahead: 30 units in one event", 1, moved, 40, 0, 30, 0},
      {"behind: never back", 1, moved, -20, 0, 0, 0},
      {"61 away: keep going, hold lost", 1, moved, 0, 61, 0, 1},
      {"70 away: no second voice", 1, moved, 10, 70, 0, 1},
      {"back within 30 quietly", 1, moved, 0, 20, 0, 1},
      {"a second finger ahead is not followed", 2, began, 20, 0, 0, 1},
      {"nor when it moves", 2, moved, 25, 0, 0, 1},
      {"nor when it lifts", 2, ended, 25, 0, 0, 1},
      {"the first finger leads on", 1, moved, 10, 0, 10, 1},
      {"lifted while holding: keep going", 1, ended, 10, 0, 0, 2},
  };
  for (const Step& s : steps) {
    // The position and the target are both read before the touch, since the touch itself may move
    // the pointer.
    pf::Point before = pointer();
    pf::Point f = at(s.dx, s.dy);
    host().touch(s.finger, s.phase, f.x, f.y);
    advance(kFrame);
    pf::Point after = pointer();
    EXPECT_NEAR(after.x - before.x, s.moved, 1e-6) << s.what;
    // The stroke is horizontal, so the pointer keeps its height however far the finger strays up
    // or down.
    EXPECT_NEAR(after.y, p0.y, 1e-6) << s.what;
    EXPECT_EQ(keepGoingPlays(), s.voices) << s.what;
  }
  // The stroke is still unfinished, so the last lift counted as letting go midway.
  EXPECT_GT(c.back().x, pointer().x);
}

TEST_F(TracingGame, GuidesGrowOnTimeAndThePointerComesToEachStroke) {
  startOn("iphone5");
  openGame("tracing");
  ASSERT_TRUE(waitFor([&] { return find("clip_bg") != nullptr; }, 1000));
  // The level's background picture appearing is taken as the level start, from which the marks
  // below are measured.
  const double t0 = host().engine().now();
  struct Mark {
    const char* name;
    double atMs;
  };
  // From the level start: the guides' caps at 200 + 800 i, the pointer ready on the first stroke
  // after next_line (3600), its 50 ms shrink, 100 ms pause and 600 ms growth.
  const Mark marks[] = {{"guideCap_b_1", 1000}, {"guideCap_b_2", 1800}, {"inkCap_b_1", 3600 + 50 + 100 + 600}};
  for (const Mark& m : marks) {
    ASSERT_TRUE(waitFor([&] { return find(m.name) != nullptr; }, 6000, 1)) << m.name;
    EXPECT_NEAR(host().engine().now() - t0, m.atMs, 2 * kFrame) << m.name;
  }
  // Each guide took its n + 4 firings and ends on its stroke's end.
  const double w = contentWidth(), h = contentHeight(), k = tr::canvasScale(w, h);
  for (int i = 1; i <= 2; ++i) {
    auto guide = std::dynamic_pointer_cast<pf::LineObject>(find("guide_" + std::to_string(i)));
    ASSERT_TRUE(guide);
    const tr::TracingStroke& s = levels().at("horizontal").lines[i - 1];
    tr::Vec b = tr::designToContent({s.beg_x, s.beg_y}, w, h, k), e = tr::designToContent({s.end_x, s.end_y}, w, h, k);
    // The step count comes from 50 units as a fraction of the stroke's length in content units.
    // The guide has two points to begin with and gains one at each firing, so an n of 10 would
    // give 2 + 10 + 4 = 16 points.
    const int n = tr::guideSteps(50 / std::hypot(e.x - b.x, e.y - b.y));
    EXPECT_EQ(guide->points.size(), static_cast<size_t>(2 + n + 4)) << i;
    EXPECT_NEAR(guide->points.back().x, e.x, 1e-9);
    EXPECT_NEAR(guide->points.back().y, e.y, 1e-9);
  }
  // Between strokes the pointer shrinks 600 ms, waits 100 and grows 600.
  traceStroke("horizontal", 1);
  const double done = host().engine().now() - kFrame;
  ASSERT_TRUE(waitFor([&] { return find("inkCap_b_2") != nullptr; }, 3000, 1));
  // 600 + 100 + 600 = 1300 ms, with three frames, 50 ms, allowed because the end of the stroke is
  // known only to about a frame.
  EXPECT_NEAR(host().engine().now() - done, 1300, 3 * kFrame);
}

TEST_F(TracingGame, TheRevealRunsOnItsTimeline) {
  startOn("iphone5");
  openGame("tracing");
  traceStroke("horizontal", 1);
  ASSERT_TRUE(waitForStroke(2));
  std::vector<pf::Point> c = course("horizontal", 2);
  // The last stroke, with the finger kept down through the reveal.
  host().touch(1, pf::TouchPhase::Began, pointer().x, pointer().y);
  advance(kFrame);
  // This stroke is followed by hand so that finger 1 is still down when the reveal begins. One
  // event brings the pointer at most 30 units on, so it can lag behind the finger; the extra moves
  // near the end let it catch up and stop once the sparkles show.
  for (const pf::Point& p : c) move(1, p);
  for (int i = 0; i < 40 && !isShown(find("sparkles")); ++i) move(1, {c.back().x - 15, c.back().y});
  ASSERT_TRUE(isShown(find("sparkles")));
  const double t0 = host().engine().now();
  auto played = [&](const std::string& clip) {  // the latest play, or -1
    double at = -1;
    for (const auto& e : audioLog())
      if (e.op == "play" && e.path.find(clip) != std::string::npos) at = e.timeMs;
    return at;
  };
  // The audio log keeps its own clock: its times are taken from the beep, played with the burst.
  const double beep = played("common/PuzzlePositive");
  ASSERT_GE(beep, 0);
  struct Mark {
    const char* what;
    double atMs;
    std::function<bool()> holds;
  };
  auto fit = [&] { return find("fit_bg"); };
  const Mark marks[] = {
      {"the faint picture is opaque", 1000, [&] { return find("clip_bg")->alpha == 1; }},
      {"the pictures swap", 1200, [&] { return isShown(fit()) && !isShown(find("clip_bg")); }},
      {"the zoom-out ends", 2700, [&] { return fit()->xScale == tr::canvasScale(contentWidth(), contentHeight()); }},
  };
  // Waiting in the order of the timeline matters: after the swap the clip picture is hidden, and a
  // mark passed over would be measured too late.
  for (const Mark& m : marks) {
    ASSERT_TRUE(waitFor(m.holds, 4000, 1)) << m.what;
    EXPECT_NEAR(host().engine().now() - t0, m.atMs, 2 * kFrame) << m.what;
  }
  EXPECT_NEAR(played("HorizLines2") - beep, 2700, 2 * kFrame) << "the second line follows the zoom-out";
  // The line's length is not written down here but measured, from its play entry to its end entry.
  // It stays at -1 until the end is logged, and the wait finishes then, 400 ms before the fade is
  // due, so the start of the fade is not missed.
  double length = -1;
  ASSERT_TRUE(waitFor([&] {
    for (const auto& e : audioLog())
      if (e.op == "end" && e.path.find("HorizLines2") != std::string::npos) length = e.timeMs - played("HorizLines2");
    return length > 0;
  }, 10000));
  // The fade starts 400 ms after the line's length from its start and lasts 500 ms; then the level ends.
  ASSERT_TRUE(waitFor([&] { return fit() && fit()->alpha < 1; }, 10000, 1));
  // The zoom-out's 2700 ms plus the line plus 400 give 3100 + length. For a line of 1500 ms the
  // fade starts at 4600 and the level ends at 5100.
  EXPECT_NEAR(host().engine().now() - t0, 3100 + length, 3 * kFrame);
  // The lift comes far from the stroke and while a finger is held, which mid-stroke would play the
  // prompt.
  host().touch(1, pf::TouchPhase::Ended, 0, 0);
  EXPECT_EQ(keepGoingPlays(), 0) << "lifted during the reveal: nothing said";
  ASSERT_TRUE(waitForStored(2));
  EXPECT_NEAR(host().engine().now() - t0, 3600 + length, 3 * kFrame);
}

TEST_F(TracingGame, LeavingStopsEverythingAndTheLevelStartsAfreshOnReturn) {
  struct Case {
    const char* what;
    int storedLvl;
    std::function<void(TracingGame&)> play;  // ends with the child on the menu
    int lvlAfter;
    const char* levelOnReturn;
  };
  // The place moves on only when a level ends. Leaving during a stroke keeps 8, and leaving during
  // the reveal keeps 3 although all strokes are done; at the checkpoint level 4 has already ended,
  // so 5 is kept.
  const Case cases[] = {
      {"mid-stroke on a spline, by the back key with the finger down", 8,
       [](TracingGame& t) {
         ASSERT_TRUE(t.waitForStroke(1));
         t.host().touch(1, pf::TouchPhase::Began, t.pointer().x, t.pointer().y);
         for (int i = 0; i < 20; ++i) t.move(1, t.course("curve", 1)[i]);
         t.back();
         ASSERT_TRUE(t.waitForScene("SceneMainMenu"));
         // The lift arrives when the game is gone. It also frees finger 1 for the next case, which
         // presses it again.
         t.host().touch(1, pf::TouchPhase::Ended, 0, 0);
       },
       8, "curve"},
      {"mid-reveal, by the home button", 3,
       [](TracingGame& t) {
         t.traceLevel("diagonal");
         t.advance(2000);  // the finished picture is zooming out
         ASSERT_TRUE(t.isShown(t.find("fit_bg")));
         t.goHome();
       },
       3, "diagonal"},
      {"home at the checkpoint after level 4", 4,
       [](TracingGame& t) {
         t.traceLevel("anchor");
         ASSERT_TRUE(t.waitFor([&] { return t.overlay() == "SceneMidGame"; }, 20000));
         t.advance(400);
         for (const auto& home : t.findAllNamed("ButtonBuy:home.png"))
           if (t.isShown(home)) t.tap(t.centreOf(home));  // the overlay's; the game's is hidden under it
         ASSERT_TRUE(t.waitForScene("SceneMainMenu"));
       },
       5, "rightAngles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startOn("android", c.storedLvl);
    openGame("tracing");
    ASSERT_TRUE(waitFor([&] { return !levelShown().empty(); }, 2000));
    c.play(*this);
    // An assertion that fails in the case's function leaves only that function, so without this
    // the checks below would run from the wrong scene.
    if (HasFatalFailure()) return;
    EXPECT_EQ(scene(), "SceneMainMenu");
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
    EXPECT_EQ(levelClipsHeld(), 0) << "the level's voice lines are freed";
    EXPECT_EQ(state()["progress"]["tracing"]["lvl"], c.lvlAfter);
    openGame("tracing");
    EXPECT_TRUE(waitFor([&] { return levelShown() == c.levelOnReturn; }, 2000)) << levelShown();
    EXPECT_FALSE(isShown(find("inkCap_b_2"))) << "the level starts afresh";
    // A spline's points were made content positions once: the second start finds them so.
    ASSERT_TRUE(waitForStroke(1));
    // Compares the pointer with the course on the second visit: points converted twice would put
    // the stroke's start somewhere else.
    pf::Point start = course(c.levelOnReturn, 1).front();
    EXPECT_NEAR(pointer().x, start.x, 1e-6);
    EXPECT_NEAR(pointer().y, start.y, 1e-6);
  }
}

TEST_F(TracingGame, ReplayAtACheckpointStartsTheGameOver) {
  startOn("iphone4", 7);
  openGame("tracing");
  ASSERT_TRUE(waitFor([&] { return levelShown() == "zigZag"; }, 2000));
  traceLevel("zigZag");
  ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame"; }, 20000));
  // The finished level is saved as soon as the checkpoint is up, so the stored place is 8 before
  // replay is pressed; replay then sets the place in memory to 1. The share is 7 of 15, about
  // 46.7.
  EXPECT_EQ(storedProgress("tracing")["lvl"], 8);
  EXPECT_NEAR(storedProgress("tracing")["completed"].get<double>(), 7 / 15.0 * 100, 1e-9);
  advance(400);
  tapOn("ButtonBuy:replay.png");
  ASSERT_TRUE(waitFor([&] { return levelShown() == "horizontal"; }, 2000));
  EXPECT_EQ(state()["progress"]["tracing"]["lvl"], 1);
  ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 1000));
  EXPECT_TRUE(isShown(find("ButtonBuy:home.png"))) << "the home button is back with the overlay gone";
}

// A stored place the game never writes starts it at its first level, and the next save stores that.
TEST_F(TracingGame, AStoredPlaceOutsideTheGameStartsAtTheFirstLevel) {
  // 0 and 16 are the nearest whole numbers outside 1 to 15. 2.5 is inside the range but not whole,
  // and "3" is text: neither is rounded or converted to a level.
  const json places[] = {0, 16, -1, 2.5, "3", true, json::array(), json::object()};
  const std::string first = apptest::play::placesOf("SceneTracing").at(0);
  for (const json& lvl : places) {
    SCOPED_TRACE(lvl.dump());
    startOn("desktop", lvl);
    openGame("tracing");
    ASSERT_TRUE(waitFor([&] { return levelShown() == first; }, 5000)) << "showing " << levelShown();
    // Seeing the level's name is not enough; a ready first stroke shows that the level can be
    // played.
    ASSERT_TRUE(waitForStroke(1)) << "the first stroke never became ready";
    EXPECT_EQ(state()["progress"]["tracing"]["lvl"], 1);
    // The place is put right in memory first; saving by hand here makes the stored record show it
    // without playing a level to its end.
    shell::app().saveUserData();
    EXPECT_EQ(storedProgress("tracing")["lvl"], 1);
  }
}

}  // namespace
