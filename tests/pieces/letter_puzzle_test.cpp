/*
 * Drives a LetterPuzzle on a headless host with made-up touches and a clock that moves only when a
 * test advances it, from Built through Active, Broken and Rebuilt to Done. The fixture builds the
 * puzzle, breaks it and drags its pieces, while a recording audio service notes what was played
 * and when. Tests read the result from the puzzle's parts, from that log and from the times at
 * which onAssembled ran. Puzzle, host, random numbers and app state are shared through the
 * fixture, so a test that builds several puzzles has to follow the order make, activate, first
 * touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "assets/resource_tree.h"
#include "pieces/letter_puzzle.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/random.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/font_table.h"
#include "shell/play_area.h"
#include "shell/sheet_pair.h"
#include "shell/sound/sound_catalogue.h"
#include "shell/sound/sound_module.h"

namespace {

using pieces::LetterPuzzle;
using Stage = LetterPuzzle::Stage;

// The puzzle stands at (240, 160), so in its own coordinates the content area runs from -240 to
// 240 across and from -160 to 160 down. Expected positions below are in those coordinates unless
// onScreen converts them.
constexpr double W = 480, H = 320;

// A headless host over the generated resource tree, a view at the content origin and the puzzle of
// "b" (three pieces) or "c" (two) at the centre of the content area.
class LetterPuzzleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_RESOURCES();
    shell::app().reset();
    shell::app().isSound = shell::app().isLector = true;
    // A fixed seed gives the same scatter on each run, so a piece caught in mid-glide is caught at
    // the same place.
    pf::random().seed(7);
    pf::ScreenSetup s;
    s.contentWidth = W;
    s.contentHeight = H;
    s.resources = assets_test::resources().string();
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = s.resources;
    // audio() casts to the recording service by reference and would throw on another kind, so the
    // services have to come from here.
    host->attachServices(pf::makeRecordingServices(config));
    registerAppFonts();
    shell::loadSoundModule().common.load();
    view = pf::Group::create("view");
    host->engine().stage()->insert(view);
    host->engine().input().setMultitouch(true);
  }
  // Taken down from the inside out: the puzzle ends its timers and transitions while the engine
  // that runs them still exists, then the view and the host go. The puzzle is null when a test has
  // removed it already.
  void TearDown() override {
    if (puzzle) puzzle->remove();
    puzzle.reset();
    view.reset();
    host.reset();
    shell::unloadSoundModule();
    shell::app().reset();
  }

  void make(const std::string& letter) {
    std::vector<pieces::LetterPieceRecord> records;
    if (letter == "b")
      records = {{"b_1", {-52, -1}}, {"b_2", {18, 61}}, {"b_3", {18, -9}}};
    else
      records = {{"c_1", {0, -34}}, {"c_2", {0, 34}}};
    sheet = shell::SheetPair::load("gfx.letters." + letter + "Sheet");
    // ASSERT_TRUE can return only from a void function, so make and broken leave their results in
    // members instead of returning them.
    ASSERT_TRUE(sheet);
    // onAssembled adds the engine's time to calledBack, so the list's size is the number of calls
    // and its entries say when they came.
    puzzle = LetterPuzzle::create({.letterSheet = sheet,
                                   .pieces = records,
                                   .letter = letter,
                                   .onAssembled = [this] { calledBack.push_back(host->engine().now()); },
                                   .picture = {"gfx/letters/Banana.png", 200, 133.5},
                                   .word = "banana",
                                   .initialColor = {0, 0, 255, 255}});
    puzzle->setPosition(W / 2, H / 2);
    view->insert(puzzle);
    // From here the log holds only what this puzzle plays, so a test that builds several can count
    // clips for each one.
    audio().clearLog();
  }
  // Activated, broken by a touch on the empty screen, pieces scattered and at rest.
  void broken(const std::string& letter) {
    make(letter);
    puzzle->activate();
    host->tap(5, 5);
    // 100 ms until the letter gives way to its pieces, then 2000 ms for the pieces to glide to
    // their spots.
    host->advance(100 + 2000);
    ASSERT_EQ(puzzle->stage(), Stage::Broken);
  }

  pf::RecordingAudioService& audio() { return dynamic_cast<pf::RecordingAudioService&>(*host->services().audio); }
  // Only "play" entries count, so stops and other operations on the same clip are passed over. An
  // empty result means the clip was never started since the log was cleared.
  std::vector<double> playTimes(const std::string& clip) {
    std::vector<double> out;
    for (const auto& e : audio().log())
      if (e.op == "play" && e.path == clip) out.push_back(e.timeMs);
    return out;
  }
  // As the tests below hear them, variant 1 plays on activate, 2 as a piece comes home and 3
  // during the reward. The result is dereferenced unchecked, so ask only for variants the
  // catalogue has.
  std::string voice(const std::string& letter, int variant) { return *shell::soundPaths().variant(letter, variant); }
  std::string beep() { return *shell::soundPaths().single("beep"); }

  // Content position of a point in the puzzle.
  static pf::Point onScreen(pf::Point local) { return {local.x + W / 2, local.y + H / 2}; }
  pf::Point at(std::size_t k) const { return {puzzle->pieces()[k].img->x, puzzle->pieces()[k].img->y}; }

  // Takes piece k by its centre and lets go with its centre at `local`.
  void dropAt(std::size_t k, pf::Point local, int id = 1) {
    // The piece's position is read at the call, so it is grabbed where it stands now, even if it
    // has moved since the scatter. A piece at (160, 0) is touched at (400, 160).
    const pf::Point from = onScreen(at(k)), to = onScreen(local);
    host->touch(id, pf::TouchPhase::Began, from.x, from.y);
    host->advance(100);
    host->touch(id, pf::TouchPhase::Moved, to.x, to.y);
    host->touch(id, pf::TouchPhase::Ended, to.x, to.y);
  }
  // The 200 ms after each drop let the piece glide home before the next is taken. After the last
  // one they also bring the puzzle to Rebuilt, and they already count towards the reward's times.
  void placeAll() {
    for (std::size_t k = 0; k < puzzle->pieces().size(); ++k) {
      dropAt(k, puzzle->pieces()[k].dest);
      host->advance(200);
    }
  }

  std::unique_ptr<pf::HeadlessHost> host;
  pf::GroupPtr view;
  shell::SheetPair sheet;
  std::shared_ptr<LetterPuzzle> puzzle;
  std::vector<double> calledBack;
};

TEST_F(LetterPuzzleTest, BuiltShowsGlyphAndGlowCentredOnIt) {
  make("b");
  EXPECT_EQ(puzzle->stage(), Stage::Built);
  ASSERT_TRUE(puzzle->glyph() && puzzle->glow());
  EXPECT_TRUE(puzzle->glyph()->isVisible);
  EXPECT_TRUE(puzzle->glow()->isVisible);
  // Outline, pieces and shades exist from creation but stay hidden until the break, so tests can
  // read them at any stage.
  EXPECT_FALSE(puzzle->outline()->isVisible);
  for (const auto& p : puzzle->pieces()) EXPECT_FALSE(p.img->isVisible || p.shade->isVisible);
  // The glow is trimmed; drawn at its untrimmed size it is centred on the glyph.
  const pf::Bounds g = puzzle->glyph()->contentBounds(), l = puzzle->glow()->contentBounds();
  EXPECT_DOUBLE_EQ((g.xMin + g.xMax) / 2, (l.xMin + l.xMax) / 2);
  EXPECT_DOUBLE_EQ((g.yMin + g.yMax) / 2, (l.yMin + l.yMax) / 2);
  EXPECT_DOUBLE_EQ(l.xMax - l.xMin, 273);
  EXPECT_TRUE(audio().log().empty()) << "nothing plays before activate";
}

TEST_F(LetterPuzzleTest, BreaksOnceAfterTheFirstTouchThatReachesTheScreen) {
  make("b");
  // A button over the top left corner takes its touches.
  auto button = pf::ImageObject::fromFile("gfx/letters/Banana.png", 100, 100);
  // A 100 by 100 picture centred here covers 0 to 100 on both axes, so the tap at (50, 50) hits it
  // and the touch at (400, 300) does not.
  button->setPosition(50, 50);
  int taken = 0;
  // Returning true takes the touch, which keeps it from the puzzle's screen listener; the comma
  // counts it first.
  button->setTouchListener([&](const pf::TouchEvent&) { return ++taken, true; });
  view->insert(button);
  puzzle->activate();
  EXPECT_EQ(playTimes(voice("b", 1)).size(), 1u);
  // 500 ms brings the pulse to its far end, where glyph and glow have gone opposite ways: one is
  // 5% larger, the other 5% smaller.
  host->advance(500);
  EXPECT_NEAR(puzzle->glyph()->xScale, 1.05, 1e-9);
  EXPECT_NEAR(puzzle->glow()->xScale, 0.95, 1e-9);

  host->tap(50, 50);
  host->advance(300);
  EXPECT_GT(taken, 0);
  EXPECT_EQ(puzzle->stage(), Stage::Active);

  host->touch(2, pf::TouchPhase::Began, 400, 300);
  // The stage changes and the glyph's scale is reset within the touch itself; only the swap to the
  // pieces waits for the 100 ms.
  EXPECT_EQ(puzzle->stage(), Stage::Broken);
  EXPECT_EQ(puzzle->glyph()->xScale, 1);
  host->advance(50);
  host->touch(3, pf::TouchPhase::Began, 420, 300);  // a second touch inside the 100 ms
  // 50 + 60 = 110 ms after the first touch. Had the second touch started the wait again, only 60
  // ms would have passed and the glyph would still show.
  host->advance(60);
  EXPECT_FALSE(puzzle->glyph()->isVisible);
  EXPECT_FALSE(puzzle->glow());
  EXPECT_TRUE(puzzle->outline()->isVisible);
  for (const auto& p : puzzle->pieces()) {
    EXPECT_TRUE(p.img->isVisible && p.shade->isVisible);
    // The shadow keeps its 5 units to the right while the piece is still gliding.
    EXPECT_NEAR(p.shade->x - p.img->x, 5, 1e-9);
  }
  host->advance(2000);
  std::set<std::pair<double, double>> targets;
  for (const auto& p : puzzle->pieces()) targets.insert({p.target.x, p.target.y});
  EXPECT_EQ(targets.size(), 3u) << "one scatter only";
}

TEST_F(LetterPuzzleTest, ScatterSpots) {
  // Thirty seeds, so that the rule is tested on many draws and not on a single lucky one.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    pf::random().seed(seed);
    auto two = LetterPuzzle::scatterSpots(2, W, H);
    ASSERT_EQ(two.size(), 2u);
    // Compared as sets because the draw decides which piece goes left and which right: the two
    // spots are -160 and 160 in either order.
    EXPECT_EQ(std::set<double>({two[0].x, two[1].x}), std::set<double>({-W / 3, W / 3}));
    EXPECT_EQ(two[0].y, 0);
    EXPECT_EQ(two[1].y, 0);
    auto three = LetterPuzzle::scatterSpots(3, W, H);
    std::set<std::pair<double, double>> corners;
    for (auto p : three) {
      // Exact comparison works since both sides come from the same division; the corners lie at
      // 160 across and about 106.67 down from the centre.
      EXPECT_EQ(std::abs(p.x), W / 3);
      EXPECT_EQ(std::abs(p.y), H / 3);
      corners.insert({p.x, p.y});
    }
    EXPECT_EQ(corners.size(), 3u) << "three distinct corners, one left empty";
  }
}

TEST_F(LetterPuzzleTest, SpotsAreMovedInsideInStepsOfTen) {
  struct Case {
    pf::Point spot;
    double w, h;
    pf::Point expected;
  };
  // The box is centred on the spot, and touching the edge counts as inside: 150 + 90 = 240 stays.
  // Each axis moves by itself. In the last case the upper edge goes from -106.7 - 55 = -161.7 to
  // -151.7 in one step.
  const std::vector<Case> cases = {
      {{160, 0}, 100, 40, {160, 0}},        // fits: 210 < 240
      {{160, 0}, 180, 40, {150, 0}},        // right edge 250 -> 240
      {{-160, 0}, 175, 40, {-150, 0}},      // left edge -247.5 -> -237.5
      {{160, 106.7}, 40, 187, {160, 56.7}},  // lower edge 200.2 -> 150.2... 5 steps
      {{-160, -106.7}, 40, 110, {-160, -96.7}},
  };
  for (const auto& c : cases) {
    pf::Point p = LetterPuzzle::pullInside(c.spot, c.w, c.h, {-W / 2, -H / 2, W / 2, H / 2, false});
    EXPECT_NEAR(p.x, c.expected.x, 1e-9);
    EXPECT_NEAR(p.y, c.expected.y, 1e-9);
    EXPECT_LE(p.x + c.w / 2, W / 2);
    EXPECT_GE(p.x - c.w / 2, -W / 2);
    EXPECT_LE(p.y + c.h / 2, H / 2);
    EXPECT_GE(p.y - c.h / 2, -H / 2);
  }
}

TEST_F(LetterPuzzleTest, GivenAnAreaOnlyTheSpotsThatLeaveItOrLieOverWhatItHoldsMove) {
  // Each seed with and without the area, from the same draws: below the 32 units of a banner and off a
  // home button's box at the bottom right, or where the content area alone puts them.
  const pf::Bounds banner{0, 32, W, H, false}, home{W - 44, H - 47, W - 16, H - 13, false};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<pf::Point> free, within;
    for (bool area : {false, true}) {
      // Seeding again before each build makes both rounds draw the same corners for the same
      // pieces, so free[k] and within[k] differ only by what the area changed.
      pf::random().seed(seed);
      make("b");
      // The area is given before activate, so it is known when the first touch scatters the
      // pieces.
      if (area) puzzle->scatterWithin({banner, {home}});
      puzzle->activate();
      host->tap(5, 5);
      host->advance(100 + 2000);
      for (const auto& p : puzzle->pieces()) (area ? within : free).push_back(p.target);
      if (!area) {
        puzzle->remove();
        puzzle.reset();
      }
    }
    for (size_t k = 0; k < within.size(); ++k) {
      const auto& img = *puzzle->pieces()[k].img;
      const pf::Bounds b = shell::boxAround({W / 2 + within[k].x, H / 2 + within[k].y}, img.width, img.height);
      const pf::Bounds before = shell::boxAround({W / 2 + free[k].x, H / 2 + free[k].y}, img.width, img.height);
      // True when the spot drawn without the area already kept clear of banner and home button;
      // such a piece must not move at all, hence the exact comparison below. The home box spans
      // 436 to 464 across and 273 to 307 down. A box centred on the corner (400, 266.67) reaches
      // into it once it is wider than 72 and higher than about 12.7.
      const bool fitted = before.yMin >= banner.yMin && !shell::boxesOverlap(before, home);
      EXPECT_GE(b.yMin, banner.yMin - 1e-9);
      EXPECT_FALSE(shell::boxesOverlap(b, home));
      if (fitted) { EXPECT_TRUE(within[k].x == free[k].x && within[k].y == free[k].y) << "piece " << k << " moved"; }
    }
  }
}

TEST_F(LetterPuzzleTest, HomeIsASquareOfThirtyStrictly) {
  struct Case {
    double dx, dy;
    bool home;
  };
  // The last case lets go beyond the content area's right edge.
  const std::vector<Case> cases = {{29, 29, true}, {30, 0, false}, {0, -30, false}, {-29.5, 0, true}, {0, 0, true},
                                   {W, 0, false}};
  // Each axis is compared by itself with 30: (29, 29) is about 41 away in a straight line and
  // still home, while (30, 0) is not. The offset W puts the finger at 240 + 480 = 720, far past
  // the edge at 480.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "off by " << c.dx << ", " << c.dy);
    broken("c");
    const auto& p = puzzle->pieces()[0];
    // Copied before the drop, so a miss is compared with the spot the scatter gave the piece.
    const pf::Point target = p.target;
    dropAt(0, {p.dest.x + c.dx, p.dest.y + c.dy});
    host->advance(1000);
    if (c.home) {
      EXPECT_EQ(at(0).x, p.dest.x);
      EXPECT_EQ(at(0).y, p.dest.y);
      EXPECT_EQ(p.shade->x, p.dest.x) << "a placed piece casts no shadow";
      EXPECT_FALSE(p.img->hasTouchListener());
      EXPECT_EQ(puzzle->piecesLeft(), 1);
      // broken cleared the log through make, so the one clip belongs to this case's drop.
      EXPECT_EQ(playTimes(voice("c", 2)).size(), 1u);
    } else {
      EXPECT_EQ(at(0).x, target.x);
      EXPECT_EQ(at(0).y, target.y);
      EXPECT_EQ(p.shade->x, target.x + 5);
      EXPECT_TRUE(p.img->hasTouchListener());
      EXPECT_EQ(puzzle->piecesLeft(), 2);
      EXPECT_TRUE(playTimes(voice("c", 2)).empty());
    }
    // p refers into the puzzle, so nothing may use it after this.
    puzzle->remove();
    puzzle.reset();
  }
}

TEST_F(LetterPuzzleTest, AGrabDuringTheScatterStopsItAndAMissReturnsToTheSpot) {
  make("b");
  puzzle->activate();
  host->tap(5, 5);
  // 500 ms after the break the piece is still on its way, so caught differs from the target it was
  // heading for.
  host->advance(100 + 500);
  const auto& p = puzzle->pieces()[1];
  const pf::Point caught = at(1), target = p.target;
  const pf::Point from = onScreen(caught);
  host->touch(1, pf::TouchPhase::Began, from.x, from.y);
  host->advance(1000);
  EXPECT_EQ(at(1).x, caught.x) << "the glide has stopped";
  EXPECT_NEAR(p.img->xScale, 1.1, 1e-9);
  // Let go where it was caught, outside its home square, so the piece has to finish the way to its
  // spot and lose the 1.1 of a held piece.
  host->touch(1, pf::TouchPhase::Ended, from.x, from.y);
  host->advance(1000);
  EXPECT_EQ(at(1).x, target.x);
  EXPECT_EQ(at(1).y, target.y);
  EXPECT_EQ(p.img->xScale, 1);
}

TEST_F(LetterPuzzleTest, TwoFingersDragTwoPiecesAndANewTouchTakesAPieceOver) {
  broken("b");
  const pf::Point a = onScreen(at(0)), b = onScreen(at(1));
  // The fingers move along different axes, so an event that reached the wrong piece would show in
  // the checks.
  host->touch(1, pf::TouchPhase::Began, a.x, a.y);
  host->touch(2, pf::TouchPhase::Began, b.x, b.y);
  host->touch(1, pf::TouchPhase::Moved, a.x + 10, a.y);
  host->touch(2, pf::TouchPhase::Moved, b.x, b.y + 10);
  EXPECT_EQ(onScreen(at(0)).x, a.x + 10);
  EXPECT_EQ(onScreen(at(1)).y, b.y + 10);
  // A third finger on the first piece: the first finger no longer moves it.
  host->touch(3, pf::TouchPhase::Began, a.x + 10, a.y);
  host->touch(1, pf::TouchPhase::Moved, a.x + 40, a.y);
  // Still 10: had finger 1 kept its hold, its move would have brought the piece to a.x + 40.
  EXPECT_EQ(onScreen(at(0)).x, a.x + 10);
  host->touch(3, pf::TouchPhase::Moved, a.x + 20, a.y);
  EXPECT_EQ(onScreen(at(0)).x, a.x + 20);
}

TEST_F(LetterPuzzleTest, RewardTimeline) {
  broken("b");
  placeAll();
  ASSERT_EQ(puzzle->stage(), Stage::Rebuilt);
  // t = 0: the last piece's glide has just ended.
  const double t0 = playTimes(voice("b", 2)).back();
  EXPECT_EQ(playTimes(voice("b", 2)).size(), 3u);
  // The particles lie beside the puzzle in the view, so their x is 240, where a child of the
  // puzzle at the same place would have 0.
  EXPECT_EQ(puzzle->particles()->parent(), view.get());
  EXPECT_EQ(puzzle->particles()->x, W / 2);
  for (const auto& p : puzzle->pieces()) EXPECT_FALSE(p.shade->isVisible);
  EXPECT_TRUE(puzzle->picture()->isVisible);
  // Takes off what placeAll has already used, so the clock stops 3100 ms after t0, just past the
  // callback at 3000.
  host->advance(3100 - (host->now() - t0));
  ASSERT_EQ(playTimes(beep()).size(), 1u);
  // 17 ms is one frame of 1000 / 60 ms rounded up, the most by which a due event can wait for its
  // frame.
  EXPECT_NEAR(playTimes(beep())[0] - t0, 200, 17);
  ASSERT_EQ(playTimes(voice("b", 3)).size(), 1u);
  EXPECT_NEAR(playTimes(voice("b", 3))[0] - t0, 1500, 17);
  ASSERT_EQ(calledBack.size(), 1u);
  EXPECT_NEAR(calledBack[0] - t0, 3000, 17);
  // Glyph and word end a quarter of the width to either side, at -120 and 120. The word's y is
  // half the picture's height plus 10, 76.75.
  EXPECT_EQ(puzzle->glyph()->x, -W / 4);
  EXPECT_EQ(puzzle->glyph()->alpha, 1);
  EXPECT_EQ(puzzle->picture()->alpha, 1);
  EXPECT_EQ(puzzle->word()->alpha, 1);
  EXPECT_EQ(puzzle->word()->x, W / 4);
  EXPECT_EQ(puzzle->word()->y, 133.5 / 2 + 10);
  for (const auto& p : puzzle->pieces()) EXPECT_FALSE(p.img->isVisible);
  EXPECT_FALSE(puzzle->outline()->isVisible);
  EXPECT_EQ(puzzle->stage(), Stage::Done);
}

TEST_F(LetterPuzzleTest, WithTheVoiceOffTheRewardStillCallsBack) {
  // Switched off after SetUp has turned it on and before the puzzle is built. The callback must
  // come by the clock, not by the end of a clip that is never played.
  shell::app().isLector = false;
  broken("c");
  placeAll();
  host->advance(3000);
  EXPECT_EQ(calledBack.size(), 1u);
  EXPECT_TRUE(playTimes(voice("c", 3)).empty());
}

TEST_F(LetterPuzzleTest, RemovalInAnyStateEndsEverything) {
  enum class When { Built, Pulsing, DuringBreak, Held, Rebuilding };
  for (When when : {When::Built, When::Pulsing, When::DuringBreak, When::Held, When::Rebuilding}) {
    SCOPED_TRACE(static_cast<int>(when));
    // Counted before make, so equal numbers after remove mean that the puzzle left nothing of its
    // own behind.
    const size_t timers = host->engine().timers().count(), moves = host->engine().transitions().count();
    const size_t listeners = host->engine().input().screenListenerCount();
    make("c");
    if (when != When::Built) puzzle->activate();
    if (when == When::DuringBreak) host->touch(1, pf::TouchPhase::Began, 5, 5), host->advance(50);
    // 200 ms after the tap the pieces are gliding; finger 4 takes one and stays down, so remove
    // has to give up its focus as well.
    if (when == When::Held) {
      host->tap(5, 5);
      host->advance(200);
      const pf::Point a = onScreen(at(0));
      host->touch(4, pf::TouchPhase::Began, a.x, a.y);
    }
    // The reward has begun but its callback at 3000 ms is still to come, so remove has to cancel
    // it.
    if (when == When::Rebuilding) {
      host->tap(5, 5);
      host->advance(2100);
      placeAll();
      host->advance(100);
    }
    // Cleared before remove, which may log stops; only a "play" from here on would fail the last
    // check.
    audio().clearLog();
    puzzle->remove();
    EXPECT_TRUE(puzzle->removed());
    EXPECT_EQ(host->engine().input().focusOf(4), nullptr);
    EXPECT_EQ(host->engine().timers().count(), timers);
    EXPECT_EQ(host->engine().transitions().count(), moves);
    EXPECT_EQ(host->engine().input().screenListenerCount(), listeners);
    // The finger lifts after its piece is gone, and 4000 ms runs past the whole reward, so a
    // leftover timer would have fired by then.
    host->touch(4, pf::TouchPhase::Ended, 5, 5);
    host->tap(100, 100);
    host->advance(4000);
    EXPECT_TRUE(calledBack.empty());
    EXPECT_TRUE(audio().log().empty() || std::none_of(audio().log().begin(), audio().log().end(),
                                                       [](const auto& e) { return e.op == "play"; }));
    puzzle.reset();
  }
}

}  // namespace
