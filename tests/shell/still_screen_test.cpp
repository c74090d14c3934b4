/*
 * Checks that the app presents a frame only when something on the screen changed. The fixture
 * brings the app to a menu at rest; the tests then compare the host's count of presents before and
 * after a stretch of time. One test leaves the menu alone, the other runs a table of changes, each
 * marked as visible or not, and then asks for stillness again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/shapes.h"
#include "shell/scene_main_menu.h"
#include "shell/scene_more_apps.h"
#include "support/app_fixture.h"

namespace {

pf::Point centreOf(pf::HeadlessHost& host, const std::string& name) {
  pf::ObjectPtr o = host.find(name);
  EXPECT_TRUE(o) << "no object " << name;
  // The helper returns a value, so it can't use ASSERT; a missing object is reported and the test
  // goes on with a default point.
  if (!o) return {};
  pf::Bounds b = o->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The app on a host that presents as the window does: after every frame that changed the screen.
class StillScreenTest : public apptest::AppFixture {
 protected:
  void SetUp() override {
    start({.device = "android"});
    host().setPresenting(true);
    advance(5000);  // whatever the menu starts on its way in has run out
    ASSERT_EQ(scene(), shell::SceneMainMenu::kName);
  }
};

TEST_F(StillScreenTest, AStillMenuPresentsNothingForASecond) {
  ASSERT_GT(host().presents(), 0u);
  uint64_t presents = host().presents(), frames = host().engine().frameNumber();
  host().advance(1000);
  EXPECT_EQ(host().presents(), presents);
  // Only the frame that brings the engine's clock to the end of the second ran: nothing was due.
  EXPECT_LE(host().engine().frameNumber(), frames + 1);
}

struct Change {
  const char* label;
  std::function<void(pf::HeadlessHost&)> make;
  bool visible;
  // Without it googletest would show a failing case as the raw bytes of the struct.
  friend void PrintTo(const Change& c, std::ostream* os) { *os << c.label; }
};

class StillScreenChangeTest : public StillScreenTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StillScreenChangeTest, PresentsAgainExactlyWhenTheScreenChanged) {
  const Change& c = GetParam();
  uint64_t before = host().presents();
  c.make(host());
  // Long enough for the 10 ms timers to fire and for the 300 ms transitions to be under way.
  host().advance(100);
  if (c.visible) EXPECT_GT(host().presents(), before);
  else EXPECT_EQ(host().presents(), before);
  // And still again once it is over.
  host().advance(3000);
  // By now 3100 ms have passed since the change, well beyond the 300 ms transitions.
  uint64_t settled = host().presents();
  host().advance(1000);
  EXPECT_EQ(host().presents(), settled);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillScreenChangeTest,
    ::testing::Values(
        Change{"a visible property", [](pf::HeadlessHost& h) {
                 // The delay makes the change happen during the advance that follows. The capture
                 // refers to the fixture's host itself, so it still holds after make has returned.
                 h.engine().timers().performWithDelay(10, [&h] { h.find("logo")->x += 3; });
               }, true},
        Change{"a transition", [](pf::HeadlessHost& h) {
                 h.engine().transitions().to(h.find("logo"), pf::Props().alpha(0.5), {.time = 300});
               }, true},
        Change{"an object added", [](pf::HeadlessHost& h) {
                 h.engine().timers().performWithDelay(10, [&h] {
                   h.engine().stage()->insert(pf::RectObject::create(20, 20, {255, 0, 0, 255}));
                 });
               }, true},
        Change{"an object removed", [](pf::HeadlessHost& h) {
                 h.engine().timers().performWithDelay(10, [&h] { h.find("logo")->removeSelf(); });
               }, true},
        Change{"a touch on a button", [](pf::HeadlessHost& h) {
                 pf::Point p = centreOf(h, "ButtonMenu:letters");
                 // The case does not lift the finger, so the stillness check also covers a button
                 // that is held down.
                 h.touch(1, pf::TouchPhase::Began, p.x, p.y);
               }, true},
        Change{"a scene change", [](pf::HeadlessHost& h) {
                 h.engine().scenes().changeScene(shell::SceneMoreApps::kName, pf::Effect::Fade, 200);
               }, true},
        Change{"a property set to the value it has", [](pf::HeadlessHost& h) {
                 h.engine().timers().performWithDelay(10, [&h] {
                   auto logo = h.find("logo");
                   logo->x = logo->x;
                   // Changes nothing only as long as the resting logo has alpha 1.
                   logo->alpha = 1;
                 });
               }, false},
        Change{"a hidden object moved", [](pf::HeadlessHost& h) {
                 auto r = pf::RectObject::create(20, 20, {255, 0, 0, 255});
                 // Hidden before it is inserted, so that the insertion itself shows nothing.
                 r->isVisible = false;
                 h.engine().stage()->insert(r);
                 h.engine().transitions().to(r, pf::Props().x(200), {.time = 300});
               }, false},
        Change{"a timer that changes nothing", [](pf::HeadlessHost& h) {
                 h.engine().timers().performWithDelay(50, [] {}, 5);
               }, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "a transition" becomes
      // a_transition; the labels must stay distinct after that.
      std::string n = info.param.label;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
