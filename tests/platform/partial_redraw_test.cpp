#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/damage.h"
#include "platform/image.h"
#include "platform/render_context.h"
#include "platform/shapes.h"
#include "platform/text.h"
#include "shell/scene_mid_game.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {

// Draws the whole screen on a renderer of its own, whose copies of pictures are made in the same frames
// as the host's.
class WholeDraw {
 public:
  explicit WholeDraw(const Display& d) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, d.pixelWidth(), d.pixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    rc_ = std::make_unique<RenderContext>(renderer_, d, surface_);
  }
  ~WholeDraw() {
    rc_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  const SDL_Surface* draw(Engine& e) {
    e.render(*rc_);
    SDL_RenderPresent(renderer_);
    return surface_;
  }
  // As a screen that has stood still draws it: after a second of frames that draw nothing, the renderer
  // has forgotten what moved, and its second draw shows every picture from its copy at the size shown.
  const SDL_Surface* drawStill(Engine& e) {
    for (int i = 0; i < 60; ++i) rc_->frameBegin();
    e.render(*rc_);
    return draw(e);
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<RenderContext> rc_;
};

// Whether two pixels differ by more than the last bits of rounding: a picture scaled by our own code and
// one drawn from a copy prepared at that size, a translucent fill and a picture of its colour.
bool differ(uint32_t a, uint32_t b) {
  for (int k = 0; k < 24; k += 8)
    if (std::abs(int((a >> k) & 255) - int((b >> k) & 255)) > 3) return true;
  return false;
}

// How the screen a frame presented differs from the one expected, or nothing.
std::string difference(const SDL_Surface* shown, const SDL_Surface* expected) {
  size_t differing = 0;
  int fx = 0, fy = 0;
  for (int y = 0; y < shown->h; ++y) {
    auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch);
    auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch);
    if (std::memcmp(a, b, size_t(shown->w) * 4) == 0) continue;
    for (int x = 0; x < shown->w; ++x) {
      if (!differ(a[x], b[x])) continue;
      if (differing++ == 0) fx = x, fy = y;
    }
  }
  if (differing == 0) return {};
  return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(fx) + ", " + std::to_string(fy) + ")";
}

// The screen a frame presented (drawn in part over the frame before) must be the screen drawn whole.
// Returns a description of the first difference, or nothing.
std::string compareWithWholeDraw(HeadlessHost& host, WholeDraw& whole) {
  return difference(host.presented(), whole.draw(host.engine()));
}

// A scene on the stage of a host that presents its frames, and a second renderer to draw it whole.
class PartialRedrawTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host->setPresenting(true);
    whole = std::make_unique<WholeDraw>(engine().display());
    scene = Group::create("scene");
    place();
  }
  virtual void place() { engine().stage()->insert(scene); }
  // How the last presented frame differs from the screen drawn whole, or nothing.
  std::string differsFromWhole() { return compareWithWholeDraw(*host, *whole); }

  std::unique_ptr<WholeDraw> whole;
  std::shared_ptr<Group> scene;
};

struct Step {
  const char* what;
  std::function<void(Group& scene)> change;
  bool inPart;  // drawn again in part, not whole
};

// A still screen changed one thing at a time, each after the last: every frame drawn in part must show
// what a whole redraw shows, and the small changes must be drawn in part.
TEST_F(PartialRedrawTest, EveryChangeShowsAsAWholeRedrawWould) {
  auto bg = RectObject::create(480, 320, Color{40, 90, 160, 255});
  bg->setPosition(240, 160);
  auto home = ImageObject::fromFile("gfx/main_menu/home.png", 60, 60);
  home->setPosition(100, 100);
  auto next = ImageObject::fromFile("gfx/main_menu/next.png", 60, 60);
  next->setPosition(130, 110);  // overlaps the home picture
  auto label = TextObject::create("Hello", "", 24);
  label->setPosition(300, 60);
  auto ring = CircleObject::create(30, Color{250, 200, 40, 255});
  ring->strokeWidth = 6;
  ring->stroke = Color{200, 30, 30, 255};
  ring->setPosition(360, 220);
  auto line = LineObject::create({20, 300}, {120, 260}, Color{255, 255, 255, 255}, 8);
  auto box = RectObject::create(50, 30, Color{20, 200, 90, 200});
  box->strokeWidth = 5;
  auto inner = Group::create("inner");
  inner->insert(box);
  inner->setPosition(220, 250);
  for (ObjectPtr o : std::vector<ObjectPtr>{bg, home, next, label, ring, line, inner}) scene->insert(o);
  host->frames(1);
  ASSERT_EQ(differsFromWhole(), "");

  std::shared_ptr<RectObject> added;
  const std::vector<Step> steps = {
      {"a picture moves", [&](Group&) { home->x += 13; }, true},
      {"a picture pulses", [&](Group&) { next->setScale(1.07); }, true},
      {"a picture fades", [&](Group&) { next->alpha = 0.5; }, true},
      {"a picture turns", [&](Group&) { home->rotation = 20; }, true},
      {"the lower of two pictures comes to the front", [&](Group&) { home->toFront(); }, false},
      {"a text changes", [&](Group&) { label->setText("Hello again"); }, true},
      {"a ring's stroke widens", [&](Group&) { ring->strokeWidth = 14; }, true},
      {"a line grows", [&](Group&) { line->append({200, 290}); }, true},
      {"a group moves what it holds", [&](Group&) { inner->y -= 40; }, true},
      {"a group turns", [&](Group&) { inner->rotation = 33; }, true},
      {"an object is hidden", [&](Group&) { ring->isVisible = false; }, true},
      {"an object is removed", [&](Group&) { label->removeSelf(); }, true},
      {"an object is added on top",
       [&](Group& s) {
         added = RectObject::create(40, 40, Color{255, 0, 255, 255});
         added->setPosition(120, 110);
         s.insert(added);
       },
       true},
      {"the background changes colour", [&](Group&) { bg->fill = Color{90, 40, 40, 255}; }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(*scene);
    host->frames(1);
    EXPECT_EQ(host->lastPlan().full, !s.inPart);
    if (s.inPart) { EXPECT_FALSE(host->lastPlan().rects.empty()); }
    EXPECT_EQ(differsFromWhole(), "");
  }
}

// An animation that stops leaves its last frame on the screen, as nothing changes there any more: that
// frame must look as the screen drawn whole again, standing still, from copies at the sizes shown.
TEST_F(PartialRedrawTest, TheFrameAnAnimationStopsOnLooksAsTheStillScreenDrawnWhole) {
  auto bg = ImageObject::fromFile("gfx/main_menu/logo.png", 480, 320);
  bg->setPosition(240, 160);
  scene->insert(bg);
  WholeDraw still(engine().display());
  struct Case {
    const char* what;
    std::function<ObjectPtr()> make;
    std::function<void(DisplayObject&, int)> frame;  // the animation's frames 0 .. 7, the last one at rest
  };
  auto dot = RectObject::create(20, 20, Color{250, 40, 40, 255});
  auto ticker = RectObject::create(10, 10, Color{40, 250, 40, 255});
  ticker->setPosition(20, 300);
  scene->insert(ticker);
  const Case cases[] = {
      {"a splash with many times the pixels it covers pulses and comes to rest",
       [] { return ImageObject::fromFile("gfx/colors/yellowSplash.png", 150, 135); },
       [](DisplayObject& o, int k) { o.setScale(k < 7 ? 1 + 0.015 * (k % 4) : 1); }},
      {"a glow pulses and comes to rest",
       [] { return ImageObject::fromFile("gfx/colors/yellowSplash_glow.png", 330, 300); },
       [](DisplayObject& o, int k) { o.setScale(k < 7 ? 1 + 0.02 * (k % 3) : 1); }},
      {"a star spins and stops",
       [] { return ImageObject::fromFile("gfx/star.png", 40, 40); },
       [](DisplayObject& o, int k) { o.rotation = 7.3 * std::min(k, 6); }},
      {"a button past the screen's edge pressed, then drawn in part once its copy went",
       [&] {
         auto g = Group::create();
         auto button = ImageObject::fromFile("gfx/main_menu/next.png", 60, 60);
         button->x = -230;  // half of it off the screen
         g->insert(button);
         dot->setPosition(-205, 25);
         g->insert(dot);
         return g;
       },
       [&](DisplayObject& o, int k) {
         auto& button = *static_cast<Group&>(o).child(0);
         if (k == 1) button.setScale(0.9);
         // Frames drawn elsewhere: the copy at the pressed size goes.
         if (k >= 2 && k <= 5) ticker->x += 2;
         // What it overlaps changes: drawn again inside that part alone.
         if (k == 6) dot->x += 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectPtr o = c.make();
    o->setPosition(240, 160);
    scene->insert(o);
    for (int k = 0; k < 8; ++k) {
      c.frame(*o, k);
      host->frames(1);
      EXPECT_EQ(differsFromWhole(), "") << "frame " << k;
    }
    host->frames(2);
    EXPECT_EQ(difference(host->presented(), still.drawStill(engine())), "");
    o->removeSelf();
    host->frames(1);
  }
}

// A screen fading as a whole is dimmed, not drawn again; what it shows is the screen over black at
// that alpha, and what moves inside it during the fade is still drawn.
TEST_F(PartialRedrawTest, AWholeScreenFadeDimsWhatWasDrawn) {
  auto bg = RectObject::create(480, 320, Color{200, 180, 100, 255});
  bg->setPosition(240, 160);
  auto dot = CircleObject::create(20, Color{10, 10, 200, 255});
  dot->setPosition(100, 100);
  scene->insert(bg);
  scene->insert(dot);
  host->frames(1);
  for (double a : {0.75, 0.5, 0.25}) {
    SCOPED_TRACE(a);
    scene->alpha = a;
    host->frames(1);
    EXPECT_EQ(host->lastPlan().root, scene.get());
    EXPECT_DOUBLE_EQ(host->lastPlan().dim, a);
    EXPECT_TRUE(host->lastPlan().rects.empty()) << "a fade alone draws nothing again";
    const SDL_Surface* s = host->presented();
    uint32_t corner = static_cast<const uint32_t*>(s->pixels)[0];
    EXPECT_NEAR(int((corner >> 16) & 0xff), 200 * a, 1.5);
    EXPECT_NEAR(int((corner >> 8) & 0xff), 180 * a, 1.5);
  }
  dot->x += 50;
  host->frames(1);
  EXPECT_FALSE(host->lastPlan().full);
  EXPECT_EQ(host->lastPlan().rects.size(), 2u) << "its old place and its new one";
  const SDL_Surface* s = host->presented();
  auto at = [&](int x, int y) { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; };
  // The dot's old place shows the background again, its new one the dot, both dimmed.
  EXPECT_NEAR(int((at(200, 200) >> 16) & 0xff), 50, 1.5);
  EXPECT_NEAR(int(at(300, 200) & 0xff), 50, 1.5);
}

// Objects of the stage's own around the scene, as the wallpaper under it and an advert banner over it.
struct Surround {
  const char* what;
  bool under, over;
};
void PrintTo(const Surround& s, std::ostream* os) { *os << s.what; }
const Surround kSurrounds[] = {{"the scene alone", false, false}, {"between a wallpaper and a banner", true, true}};

void surround(Group& stage, const ObjectPtr& scene, const Surround& s) {
  if (s.under) {
    auto wall = RectObject::create(480, 320, Color{90, 150, 220, 255});
    wall->setPosition(240, 160);
    stage.insert(wall);
  }
  stage.insert(scene);
  if (s.over) {
    auto banner = RectObject::create(300, 30, Color{250, 250, 250, 255});
    banner->setPosition(240, 300);
    stage.insert(banner);
  }
}

class PartialRedrawAroundTest : public PartialRedrawTest, public ::testing::WithParamInterface<Surround> {
 protected:
  void place() override { surround(*engine().stage(), scene, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Stage, PartialRedrawAroundTest, ::testing::ValuesIn(kSurrounds),
                         [](const auto& info) { return std::string(info.param.under ? "Surrounded" : "Alone"); });

// What changes frame after frame, late in the drawing order, is drawn over a backdrop of what lies
// under it, made once; a change under it goes back to drawing everything that changed. A banner over
// it all changes nothing of that.
TEST_P(PartialRedrawAroundTest, OnlyTheLastObjectsChangingAreDrawnOverAKeptBackdrop) {
  using B = DrawPlan::Backdrop;
  auto bg = ImageObject::fromFile("gfx/main_menu/logo.png", 480, 320);
  bg->setPosition(240, 160);
  auto under = CircleObject::create(40, Color{30, 160, 60, 255});
  under->setPosition(200, 150);
  auto piece = ImageObject::fromFile("gfx/main_menu/home.png", 70, 70);
  piece->setPosition(150, 150);
  for (ObjectPtr o : std::vector<ObjectPtr>{bg, under, piece}) scene->insert(o);
  host->frames(1);
  auto check = [&](B expected) {
    host->frames(1);
    EXPECT_EQ(host->lastPlan().backdrop, expected);
    EXPECT_EQ(differsFromWhole(), "");
  };
  // The top moves frame after frame: the backdrop is made once the moves have drawn enough of the
  // screen again to pay for it, and not for a single move.
  auto moveUntilMade = [&](double dx, double dy) {
    int made = 0;
    for (int i = 1; i <= 600 && !made && !HasFailure(); ++i) {
      piece->x += (i % 2) ? dx : -dx;
      piece->y += dy;
      host->frames(1);
      if (host->lastPlan().backdrop == B::Make) made = i;
      else EXPECT_EQ(host->lastPlan().backdrop, B::None) << "move " << i;
      EXPECT_EQ(differsFromWhole(), "") << "move " << i;
    }
    EXPECT_GT(made, 1);
  };
  {
    SCOPED_TRACE("the top moves");
    moveUntilMade(9, 0);
  }
  struct Frame {
    const char* what;
    std::function<void()> change;
    B backdrop;
  };
  const std::vector<Frame> frames = {
      {"and again over it", [&] { piece->x += 9; }, B::Use},
      {"the top fades", [&] { piece->alpha = 0.6; }, B::Use},
      {"something under it changes", [&] { under->fill = Color{200, 40, 40, 255}; }, B::None},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    f.change();
    check(f.backdrop);
  }
  {
    SCOPED_TRACE("the top moves on: a new backdrop");
    moveUntilMade(40, 0);
  }
  SCOPED_TRACE("and on over it");
  piece->x -= 30;
  check(B::Use);
}

// A backdrop made while an object under the top still moved holds less than it could: once only the
// top has changed for a while, it is made again, holding that object too.
TEST_P(PartialRedrawAroundTest, ABackdropIsMadeAgainToHoldWhatStoppedChanging) {
  using B = DrawPlan::Backdrop;
  auto bg = RectObject::create(480, 320, Color{200, 180, 100, 255});
  bg->setPosition(240, 160);
  auto under = CircleObject::create(40, Color{30, 160, 60, 255});
  under->setPosition(200, 150);
  auto piece = ImageObject::fromFile("gfx/main_menu/home.png", 70, 70);
  piece->setPosition(150, 150);
  for (ObjectPtr o : std::vector<ObjectPtr>{bg, under, piece}) scene->insert(o);
  host->frames(1);
  auto frame = [&] {
    host->frames(1);
    EXPECT_EQ(differsFromWhole(), "");
    return host->lastPlan();
  };
  // Both move until a backdrop is made, holding what lies under the moving object.
  for (int i = 0; i < 600 && host->lastPlan().backdrop != B::Make; ++i) {
    under->x += (i % 2) ? 3 : -3;
    piece->x += (i % 2) ? 5 : -5;
    frame();
  }
  ASSERT_EQ(host->lastPlan().backdrop, B::Make);
  size_t shallow = host->lastPlan().split;
  int remadeAfter = 0;
  for (int i = 1; i <= 200 && !remadeAfter; ++i) {
    piece->y += (i % 2) ? 4 : -4;
    DrawPlan p = frame();
    if (p.backdrop == B::Make) remadeAfter = i;
    else EXPECT_EQ(p.backdrop, B::Use) << "frame " << i;
  }
  EXPECT_GE(remadeAfter, DamageTracker::kDeeperFrames);
  EXPECT_EQ(host->lastPlan().split, shallow + 1) << "the moving object stopped: the backdrop holds it";
  piece->x -= 7;
  EXPECT_EQ(frame().backdrop, B::Use);
}

// Under a translucent layer over the whole screen (an overlay's dim), the backdrop is made once and
// used from the next frame. A change under it drops it.
TEST_F(PartialRedrawTest, ABackdropUnderAWholeScreenDimIsDrawnWhole) {
  using B = DrawPlan::Backdrop;
  auto bg = ImageObject::fromFile("gfx/main_menu/logo.png", 480, 320);
  bg->setPosition(240, 160);
  auto still = CircleObject::create(30, Color{200, 40, 40, 255});
  still->setPosition(80, 250);
  auto ball = CircleObject::create(60, Color{30, 160, 60, 255});
  ball->setPosition(240, 160);
  auto dim = RectObject::create(480, 320, Color{0, 0, 0, 110});
  dim->setPosition(240, 160);
  for (ObjectPtr o : std::vector<ObjectPtr>{bg, still, ball, dim}) scene->insert(o);
  host->frames(1);
  int step = 0;
  auto pulse = [&] {
    ball->setScale(1 + 0.02 * (++step % 5));
    host->frames(1);
    EXPECT_EQ(differsFromWhole(), "") << "frame " << step;
    return host->lastPlan();
  };
  auto pulseUntilMade = [&] {
    for (int i = 0; i < 600 && pulse().backdrop != B::Make; ++i) {
    }
    ASSERT_EQ(host->lastPlan().backdrop, B::Make);
  };
  ASSERT_NO_FATAL_FAILURE(pulseUntilMade());
  EXPECT_EQ(pulse().backdrop, B::Use);
  EXPECT_EQ(pulse().backdrop, B::Use);

  // Something under the pulse changes: the backdrop goes, and a new one is made once it pays.
  still->x += 5;
  EXPECT_EQ(pulse().backdrop, B::None);
  ASSERT_NO_FATAL_FAILURE(pulseUntilMade());
  EXPECT_EQ(pulse().backdrop, B::Use);
}

// A group that does nothing but fade is drawn once into a layer and blended over the backdrop, then
// what lies over it is drawn; a change inside it while it is translucent draws the screen whole again.
TEST_P(PartialRedrawAroundTest, AFadingGroupIsBlendedAsOneLayer) {
  using L = DrawPlan::Layer;
  auto bg = RectObject::create(480, 320, Color{200, 180, 100, 255});
  bg->setPosition(240, 160);
  auto top = Group::create("top");
  auto a = RectObject::create(60, 60, Color{20, 40, 220, 255});
  a->setPosition(100, 100);
  auto b = CircleObject::create(30, Color{220, 40, 20, 255});
  b->setPosition(300, 200);
  top->insert(a);
  top->insert(b);
  scene->insert(bg);
  scene->insert(top);
  host->frames(1);
  struct Frame {
    const char* what;
    std::function<void()> change;
    L layer;
    bool full;
  };
  const std::vector<Frame> frames = {
      {"the top fades", [&] { top->alpha = 0.6; }, L::Make, true},
      {"and fades on", [&] { top->alpha = 0.3; }, L::Use, true},
      {"and comes back", [&] { top->alpha = 1; }, L::Use, true},
      {"and fades again", [&] { top->alpha = 0.5; }, L::Use, true},
      {"something in it moves while it is translucent", [&] { a->x += 30; }, L::None, true},
      {"then only it moves", [&] { a->x += 30; }, L::None, false},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    f.change();
    host->frames(1);
    EXPECT_EQ(host->lastPlan().layer, f.layer);
    EXPECT_EQ(host->lastPlan().full, f.full);
    // Objects apart from each other, each opaque: blending them as one is blending each.
    EXPECT_EQ(differsFromWhole(), "");
  }
}

// Pixels a shape draws outside its box would stay behind when it moves.
TEST(DrawnBoundsTest, ShapesDrawNothingOutsideTheirDrawnBounds) {
  auto ring = CircleObject::create(20);
  ring->strokeWidth = 10;
  ring->width = 40;
  ring->height = 20;
  Bounds r = ring->drawnBounds();
  EXPECT_GE(r.xMax, 25);
  EXPECT_GE(r.yMax, 10 * 25.0 / 20);
  auto line = LineObject::create({0, 0}, {10, 10}, Color{}, 4);
  Bounds l = line->drawnBounds();
  // A diagonal band's corner lies half the width times the square root of two past its end point.
  EXPECT_GE(l.xMax, 10 + 2 * 1.4143);
  auto rect = RectObject::create(10, 10);
  rect->strokeWidth = 4;
  EXPECT_DOUBLE_EQ(rect->drawnBounds().xMax, 7);
}

// Follows the real app as it runs: every presented frame must show what the same tree drawn whole on a
// second renderer shows, and the screen, each time it comes to rest, what a screen that stands still
// shows (drawn on a third): the frame an animation ends on stays on the screen until something else
// changes there.
class RedrawWatch {
 public:
  explicit RedrawWatch(apptest::AppFixture& f) : f_(f), whole_(display()), still_(display()) {
    f_.host().setPresenting(true);
    f_.host().afterPresent = [this] { presented(); };
    // Every frame runs, so that each rest is seen.
    listener_ = f_.host().engine().addEnterFrame([this](double) { frame(); });
  }
  ~RedrawWatch() {
    f_.host().afterPresent = nullptr;
    f_.host().engine().removeEnterFrame(listener_);
  }
  RedrawWatch(const RedrawWatch&) = delete;
  RedrawWatch& operator=(const RedrawWatch&) = delete;

  int frames = 0, inPart = 0, overBackdrop = 0, layered = 0, rests = 0, differing = 0;
  std::string firstDifference;

 private:
  const pf::Display& display() { return f_.host().engine().display(); }
  uint64_t treeState() {
    StateHash h;
    f_.host().engine().stage()->addDrawnState(h);
    return h.value();
  }
  void note(const char* when, const std::string& d) {
    if (!d.empty() && differing++ == 0) firstDifference = std::string(when) + " at scene " + f_.scene() + ": " + d;
  }
  void presented() {
    ++frames;
    shownState_ = treeState();
    quiet_ = 0;
    const DrawPlan& plan = f_.host().lastPlan();
    if (!plan.full) ++inPart;
    if (plan.backdrop == DrawPlan::Backdrop::Use) ++overBackdrop;
    // A fade blends the fading screen as one picture, where drawing it whole blends each of its
    // objects: the two differ where translucent objects overlap until the fade ends.
    fading_ = plan.layer != DrawPlan::Layer::None && plan.topAlpha < 1;
    if (fading_) {
      ++layered;
      return;
    }
    note("a frame", compareWithWholeDraw(f_.host(), whole_));
  }
  // At rest: a whole frame ran and changed nothing, and nothing has changed since.
  void frame() {
    if (treeState() != shownState_) {
      quiet_ = 0;
      return;
    }
    if (++quiet_ != 2 || fading_) return;
    ++rests;
    note("at rest", difference(f_.host().presented(), still_.drawStill(f_.host().engine())));
  }

  apptest::AppFixture& f_;
  WholeDraw whole_, still_;
  pf::ListenerId listener_ = 0;
  uint64_t shownState_ = 0;
  int quiet_ = 0;
  bool fading_ = false;
};

class PartialRedrawAppTest : public apptest::AppFixture {};

// Through a child's visit: the shelf swiped, a game opened and a piece dragged, the mid-game overlay's
// pulse, home again.
TEST_F(PartialRedrawAppTest, EveryPresentedFrameOfAVisitMatchesAWholeRedraw) {
  start({.device = "iphone5"});
  RedrawWatch watch(*this);
  pf::Point mid{contentWidth() / 2, contentHeight() / 2};
  drag(mid, {mid.x - 150, mid.y}, 500);
  advance(1000);
  openGame("animals");
  advance(2000);
  auto pieces = findAllNamed("piece ");
  if (!pieces.empty()) drag(centreOf(pieces.front()), {mid.x, mid.y - 40}, 600);
  advance(1500);
  pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false,
                           shell::OverlayParams{[] {}, [] {}});
  advance(2500);
  EXPECT_EQ(watch.differing, 0) << watch.firstDifference;
  EXPECT_GT(watch.frames, 100);
  EXPECT_GT(watch.inPart, watch.frames / 3) << "a pulse and a drag are drawn in part";
  EXPECT_GT(watch.overBackdrop, 20) << "the dragged piece and the overlay's pulse are drawn over a backdrop";
  EXPECT_GE(watch.layered, 5) << "the scene changes over the wallpaper are blended as layers";
  EXPECT_GT(watch.rests, 0);
}

class PartialRedrawGameTest : public apptest::AppFixture, public ::testing::WithParamInterface<const char*> {};

// Each game's first block from the menu, as a child plays it, then the checkpoint's next and the step
// after it: every pulse, press, glide, spin and fade comes to an end on a frame that must look as the
// screen drawn whole (the colours splash, the numbers numeral, the letters picture and tiles, the
// picture games' finished picture, the overlay's next button, the buttons pressed).
TEST_P(PartialRedrawGameTest, EveryFrameAndEveryRestOfTheFirstBlockMatchAWholeRedraw) {
  start({.device = "iphone5"});
  RedrawWatch watch(*this);
  ASSERT_NO_FATAL_FAILURE(apptest::playShort(*this, GetParam()));
  ASSERT_NO_FATAL_FAILURE(apptest::play::pressNext(*this));
  advance(3000);
  EXPECT_EQ(watch.differing, 0) << watch.firstDifference;
  EXPECT_GT(watch.inPart, watch.frames / 4) << watch.inPart << " of " << watch.frames << " drawn in part";
  EXPECT_GT(watch.rests, 5);
}

INSTANTIATE_TEST_SUITE_P(Games, PartialRedrawGameTest,
                         ::testing::Values("tracing", "letters", "numbers", "colors", "shapes", "sports", "vehicles",
                                           "shapes2", "music", "animals"));

}  // namespace
