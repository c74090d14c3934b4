/*
 * Tests a burst of stars end to end, from the random rest spots picked at creation to the pixels
 * of a drawn frame. Most cases put a burst on the stage, call animate() and step the host's clock
 * by hand, then compare each star with its home spot or with a pose copied earlier. The count of
 * running transitions shows whether a burst is playing, has ended or was cut off. The last two
 * cases turn to the baked frames, first checking which frame a star picks for its turn and alpha,
 * then comparing such a frame with the turned and faded picture.
 */
#include "shell/sparkles.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace shell;

namespace {
// Floor rather than a cast keeps this right for negative values: -2.5 floors to -3 and so is not
// whole.
bool whole(double v) { return v == std::floor(v); }

struct Pose {
  double x, y, alpha, rotation;
};
// Copies the values, so the result keeps the moment of the call while the stars fly on. The order
// is that of stars(), so an index can be used in both and in homes().
std::vector<Pose> poses(const Sparkles& s) {
  std::vector<Pose> out;
  for (auto& star : s.stars()) out.push_back({star->x, star->y, star->alpha, star->rotation});
  return out;
}
}  // namespace

class SparklesTest : public HostTest {
 protected:
  // The stars' frames are read through the file system of the resource tree.
  void SetUp() override {
    HostTest::SetUp();
    pf::HostConfig config;
    config.resourceDir = setup().resources;
    host->attachServices(pf::makeRecordingServices(config));
  }
  // The burst stands at 240, 160, yet the tests compare star positions with half the width and
  // height directly: stars and homes are measured from the burst's own middle.
  std::shared_ptr<Sparkles> burst(double width, double height, int count, double time = 1500) {
    auto s = Sparkles::create(width, height, count, 0.12, time);
    s->setPosition(240, 160);
    engine().stage()->insert(s);
    return s;
  }
  void expectAtRest(const Sparkles& s) {
    // The sizes must match before homes() is indexed by star. An ASSERT here leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(s.stars().size(), s.homes().size());
    for (size_t i = 0; i < s.stars().size(); ++i) {
      SCOPED_TRACE("star " + std::to_string(i));
      const auto& star = *s.stars()[i];
      EXPECT_DOUBLE_EQ(star.x, s.homes()[i].x);
      EXPECT_DOUBLE_EQ(star.y, s.homes()[i].y);
      EXPECT_DOUBLE_EQ(star.alpha, 0);
      EXPECT_DOUBLE_EQ(star.rotation, 0);
    }
  }
};

// Bounds that are not whole are truncated towards zero; both ends can be drawn.
TEST_F(SparklesTest, HomeSpotsAreWholeAndWithinTheirBounds) {
  struct Case {
    double width, height;
    int boundX, boundY;
  };
  // The bounds are half the size, cut to whole: 21 gives 10.5 and so 10, 7.6 gives 3.8 and so 3,
  // and 1 gives 0.5 and so 0, which leaves the middle as the only spot.
  for (Case c : {Case{100, 60, 50, 30}, Case{21, 7.6, 10, 3}, Case{1, 1, 0, 0}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto s = burst(c.width, c.height, 300);
    ASSERT_EQ(s->numChildren(), 300u);
    std::set<double> xs, ys;
    for (const pf::Point& home : s->homes()) {
      EXPECT_TRUE(whole(home.x) && whole(home.y));
      EXPECT_LE(std::abs(home.x), c.boundX);
      EXPECT_LE(std::abs(home.y), c.boundY);
      xs.insert(home.x);
      ys.insert(home.y);
    }
    // Only narrow ranges are sure enough to show both ends. With 21 even choices, 300 draws miss a
    // given end less than once in a million runs; with the 101 choices of the wide case it would
    // be about one in twenty.
    if (c.boundX <= 10) {
      EXPECT_EQ(*xs.begin(), -c.boundX);
      EXPECT_EQ(*xs.rbegin(), c.boundX);
      EXPECT_EQ(*ys.begin(), -c.boundY);
      EXPECT_EQ(*ys.rbegin(), c.boundY);
    }
    const auto& star = *s->stars().front();
    ASSERT_TRUE(star.frames());
    EXPECT_EQ(star.frames()->picture(1).path().rfind("gfx/starBurst", 0), 0u);
    // The frames are already drawn at kBakedScale, so the star is scaled only by what remains to
    // reach the 0.12 asked for.
    EXPECT_DOUBLE_EQ(star.xScale, 0.12 / StarFrames::kBakedScale);
    EXPECT_DOUBLE_EQ(star.yScale, 0.12 / StarFrames::kBakedScale);
    expectAtRest(*s);
    EXPECT_EQ(pf::transitions().count(), 0u);
    s->remove();
  }
}

TEST_F(SparklesTest, TheSpotsComeFromTheAppsGenerator) {
  pf::random().seed(42);
  auto a = burst(200, 100, 20);
  a->animate();
  std::vector<Pose> startA = poses(*a);
  // Seeding again just before the second burst makes it repeat the same draws: homes in create(),
  // then starts in animate(). Any draw in between would shift them all.
  pf::random().seed(42);
  auto b = burst(200, 100, 20);
  b->animate();
  std::vector<Pose> startB = poses(*b);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(a->homes()[i].x, b->homes()[i].x);
    EXPECT_EQ(a->homes()[i].y, b->homes()[i].y);
    EXPECT_EQ(startA[i].x, startB[i].x);
    EXPECT_EQ(startA[i].rotation, startB[i].rotation);
  }
}

TEST_F(SparklesTest, ABurstFliesFromRandomSpotsBackHomeWithAQuinticEaseOut) {
  auto s = burst(100, 60, 40, 1500);
  s->animate();
  // Read before the clock moves, so these are the spots the stars start from.
  std::vector<Pose> start = poses(*s);
  std::set<double> turns;
  for (const Pose& p : start) {
    EXPECT_TRUE(whole(p.x) && whole(p.y) && whole(p.rotation));
    EXPECT_LE(std::abs(p.x), 50);
    EXPECT_LE(std::abs(p.y), 30);
    EXPECT_LE(std::abs(p.rotation), 100);
    EXPECT_DOUBLE_EQ(p.alpha, 1);
    turns.insert(p.rotation);
  }
  EXPECT_GT(turns.size(), 1u);
  // One transition per star moves its position, turn and alpha together.
  EXPECT_EQ(pf::transitions().count(), 40u);

  // Half-way in time the stars have come 1 - 0.5^5 of the way.
  host->advance(750);
  // This is 0.96875. A star flying from -50 to a home at 30 has then reached -50 + 80 * 0.96875 =
  // 27.5, and its alpha has dropped from 1 to 0.03125.
  const double k = 1 - std::pow(0.5, 5);
  for (size_t i = 0; i < 40; ++i) {
    SCOPED_TRACE("star " + std::to_string(i));
    const auto& star = *s->stars()[i];
    EXPECT_NEAR(star.x, start[i].x + (s->homes()[i].x - start[i].x) * k, 1e-6);
    EXPECT_NEAR(star.y, start[i].y + (s->homes()[i].y - start[i].y) * k, 1e-6);
    EXPECT_NEAR(star.rotation, start[i].rotation * (1 - k), 1e-6);
    EXPECT_NEAR(star.alpha, 1 - k, 1e-6);
  }
  host->advance(750);
  expectAtRest(*s);
  EXPECT_EQ(pf::transitions().count(), 0u);

  // Played again: new spots, the same homes, home again at the end.
  std::vector<pf::Point> homes = s->homes();
  s->animate();
  std::vector<Pose> again = poses(*s);
  // A single star may draw its old spot again by chance, so it is enough that one of the 40
  // differs in x or turn.
  size_t moved = 0;
  for (size_t i = 0; i < again.size(); ++i) moved += again[i].x != start[i].x || again[i].rotation != start[i].rotation;
  EXPECT_GT(moved, 0u);
  host->advance(1500);
  expectAtRest(*s);
  for (size_t i = 0; i < homes.size(); ++i) EXPECT_EQ(s->homes()[i].x, homes[i].x);
}

TEST_F(SparklesTest, ABurstPlayedInFlightEndsWhereTheStarsStoodThen) {
  auto s = burst(300, 200, 25, 1000);
  s->animate();
  host->advance(200);
  // After a fifth of the time 0.8^5, about 0.33, of the way is left, so the stars are still
  // visible, turned and short of home.
  std::vector<Pose> caught = poses(*s);
  s->animate();
  // Still 25 and not 50: playing again replaces the running transitions instead of adding to them.
  EXPECT_EQ(pf::transitions().count(), 25u);
  for (size_t i = 0; i < 25; ++i) {
    const auto& star = *s->stars()[i];
    EXPECT_DOUBLE_EQ(star.alpha, 1);
    EXPECT_TRUE(whole(star.x) && whole(star.y) && whole(star.rotation));
    EXPECT_LE(std::abs(star.x), 150);
    EXPECT_LE(std::abs(star.y), 100);
  }
  // A burst flies to the pose each star had when animate() was called, not to homes(). From rest
  // the two are the same; here the stars stop at the caught pose, still partly visible.
  host->advance(1000);
  EXPECT_EQ(pf::transitions().count(), 0u);
  for (size_t i = 0; i < 25; ++i) {
    SCOPED_TRACE("star " + std::to_string(i));
    const auto& star = *s->stars()[i];
    EXPECT_DOUBLE_EQ(star.x, caught[i].x);
    EXPECT_DOUBLE_EQ(star.y, caught[i].y);
    EXPECT_DOUBLE_EQ(star.alpha, caught[i].alpha);
    EXPECT_DOUBLE_EQ(star.rotation, caught[i].rotation);
  }
  EXPECT_GT(caught[0].alpha, 0);  // they were caught in flight, not at rest
}

TEST_F(SparklesTest, RemovalMidBurstLeavesNothingRunning) {
  struct Case {
    const char* label;
    bool throughParent;
  };
  for (Case c : {Case{"remove", false}, Case{"its group removed", true}}) {
    SCOPED_TRACE(c.label);
    auto holder = pf::Group::create();
    engine().stage()->insert(holder);
    auto s = Sparkles::create(120, 80, 50, 0.12, 1500);
    holder->insert(s);
    s->animate();
    host->advance(400);
    ASSERT_EQ(pf::transitions().count(), 50u);
    // A copy of the list, so the stars can be checked whatever the removal does to the burst's own
    // list.
    auto stars = s->stars();
    if (c.throughParent) holder->removeSelf();
    else s->remove();
    EXPECT_EQ(pf::transitions().count(), 0u);
    EXPECT_TRUE(s->removed());
    for (auto& star : stars) EXPECT_TRUE(star->removed());
    // A removed burst must stand being played and then let go of. The 2000 ms that follow outlast
    // its 1500 ms.
    s->animate();
    s.reset();
    holder.reset();
    host->advance(2000);
    EXPECT_EQ(pf::transitions().count(), 0u);
  }
}

TEST_F(SparklesTest, AnEmptyBurstIsHarmless) {
  auto s = burst(100, 100, 0);
  EXPECT_EQ(s->numChildren(), 0u);
  s->animate();
  EXPECT_EQ(pf::transitions().count(), 0u);
  host->advance(2000);
  s->remove();
  EXPECT_TRUE(s->removed());
  // Removing a second time must be allowed.
  s->remove();
}

// The fade step and turn each baked frame holds, from the names the asset generator gives them.
std::map<int, std::pair<int, int>> bakedPoses(const StarFrames& frames) {
  std::map<int, std::pair<int, int>> out;
  // Frames are numbered from 1, which leaves 0 free to mean that no frame is drawn. Frames whose
  // names do not give both numbers are left out of the map.
  for (int number = 1; number <= frames.frameCount(); ++number) {
    int fade = 0, turn = 0;
    if (std::sscanf(frames.picture(number).name.c_str(), "fade %d turn %d", &fade, &turn) == 2)
      out[number] = {fade, turn};
  }
  return out;
}

// Bursts from rest and bursts played again in flight, frame by frame: each star draws the frame baked
// nearest its turn and alpha, within half a step of each, and none once it is as good as unseen.
TEST_F(SparklesTest, EveryPoseOfABurstIsDrawnFromAFrameBakedWithinHalfAStep) {
  auto frames = StarFrames::get();
  ASSERT_TRUE(frames);
  const std::map<int, std::pair<int, int>> poses = bakedPoses(*frames);
  ASSERT_FALSE(poses.empty());
  // Fade n stands for alpha n / fades(), so the highest fade is fully opaque.
  const double fadeStep = 1.0 / frames->fades();
  std::set<int> turnsUpright;
  for (const auto& [number, pose] : poses)
    if (pose.first == frames->fades()) turnsUpright.insert(pose.second);
  ASSERT_GE(turnsUpright.size(), 2u);
  // The set is sorted, so the gap between its first two turns is the step; the check below relies
  // on the turns being evenly spaced.
  const double turnStep = *std::next(turnsUpright.begin()) - *turnsUpright.begin();
  EXPECT_LE(*turnsUpright.begin(), -Sparkles::kMaxTurn);
  EXPECT_GE(*turnsUpright.rbegin(), Sparkles::kMaxTurn);

  pf::random().seed(3);
  auto s = burst(300, 200, 80, 1000);
  int shown = 0, unseen = 0;
  // The first run plays to its end. The 300, 90 and 500 ms runs are cut short, so the bursts after
  // them start in flight and head for poses with odd turns and alphas.
  for (double playedFor : {1000.0, 300.0, 90.0, 500.0, 1000.0}) {
    s->animate();
    for (double t = 0; t < playedFor; t += pf::Engine::kFrameMs) {
      host->advance(pf::Engine::kFrameMs);
      for (const auto& star : s->stars()) {
        const int frame = star->frameNumber();
        // Below half a step the nearest fade is zero, for which no frame is drawn. The small
        // margin keeps rounding at the boundary from demanding an unseen star.
        if (star->alpha < fadeStep / 2 - 1e-9) {
          EXPECT_EQ(frame, 0) << "alpha " << star->alpha;
          ++unseen;
          continue;
        }
        auto pose = poses.find(frame);
        ASSERT_NE(pose, poses.end()) << "alpha " << star->alpha << ", turn " << star->rotation;
        // With 8 fades, for example, the step is 0.125: alpha 0.8 may be drawn from fade 6, which
        // is 0.75, but not from fade 5, which is 0.625.
        EXPECT_LE(std::abs(pose->second.first * fadeStep - star->alpha), fadeStep / 2 + 1e-9);
        EXPECT_LE(std::abs(pose->second.second - star->rotation), turnStep / 2 + 1e-9)
            << "alpha " << star->alpha << ", turn " << star->rotation;
        ++shown;
      }
    }
  }
  // Both branches must have been taken often, or the loop would prove little.
  EXPECT_GT(shown, 1000);
  EXPECT_GT(unseen, 1000);
}

// A baked frame on the screen against the star picture turned and faded as it is drawn: the same star,
// the same way round, in the same place, as bright.
TEST_F(SparklesTest, ABakedFrameLooksAsTheStarPictureTurnedAndFaded) {
  auto frames = StarFrames::get();
  ASSERT_TRUE(frames);
  constexpr double kScale = StarFrames::kBakedScale, kAtX = 240, kAtY = 160;
  auto backdrop = pf::RectObject::create(480, 320, pf::Color{50, 90, 150, 255});
  backdrop->setPosition(240, 160);
  engine().stage()->insert(backdrop);
  // Returns a copy, so that the first shot is still there to compare after the second render. The
  // caller frees it.
  auto shot = [&](pf::DisplayObject& star, double turn, double alpha) {
    star.setPosition(kAtX, kAtY);
    star.rotation = turn;
    star.alpha = alpha;
    SDL_Surface* screen = host->render();
    return screen ? SDL_DuplicateSurface(screen) : nullptr;
  };
  struct Pose {
    double turn, alpha;
  };
  for (Pose p : {Pose{0, 1}, Pose{35, 0.75}, Pose{-80, 0.875}, Pose{100, 1}, Pose{-10, 0.25}}) {
    SCOPED_TRACE("turn " + std::to_string(p.turn) + ", alpha " + std::to_string(p.alpha));
    auto picture = pf::ImageObject::fromFile("gfx/star.png", 219, 287);
    picture->setScale(kScale);
    engine().stage()->insert(picture);
    SDL_Surface* drawn = shot(*picture, p.turn, p.alpha);
    // Taken off before the baked star goes on, so each shot shows one star over the same backdrop.
    picture->removeSelf();
    auto star = SparklesStar::create(frames, kScale);
    engine().stage()->insert(star);
    SDL_Surface* baked = shot(*star, p.turn, p.alpha);
    star->removeSelf();
    ASSERT_TRUE(drawn && baked);
    // Over the star's box, in screen pixels (two to a unit): the mean difference per channel, and the
    // share of pixels off by more than a sixth of the range. The picture turned at run time has
    // jagged edges (SDL turns it unfiltered) where the frame, drawn turned, has smooth ones: they
    // differ along the rim only.
    const int half = int(std::ceil(180 * kScale)) * 2, cx = int(kAtX * 2), cy = int(kAtY * 2);
    // The box reaches 180 picture units from the middle, about half the diagonal of 219 by 287, so
    // the star fits at any turn.
    double sum = 0, off = 0, n = 0;
    for (int y = cy - half; y < cy + half; ++y) {
      // The pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
      // pixels.
      auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch);
      auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(baked->pixels) + y * baked->pitch);
      for (int x = cx - half; x < cx + half; ++x) {
        int most = 0;
        for (int shift : {0, 8, 16}) {
          int d = std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff));
          sum += d;
          most = std::max(most, d);
        }
        // A sixth of 255 is 42.5. The pixel counts once, by its worst channel.
        off += most > 42;
        ++n;
      }
    }
    std::printf("turn %4.0f alpha %.3f: mean %.2f, off %.3f %%\n", p.turn, p.alpha, sum / (3 * n), 100 * off / n);
    EXPECT_LT(sum / (3 * n), 2.5);
    EXPECT_LT(off / n, 0.025);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(baked);
  }
}
