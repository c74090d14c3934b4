/*
 * Makes each kind of callback throw once and checks that the host survives, counts one fault and
 * prints a console line naming the kind and the scene. A scene that fails on entering comes first
 * and stays the current one, so the later faults are all reported under its name. A table then
 * pairs each kind with a way to provoke it, and a plain timer at the end shows that the loop still
 * runs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/shapes.h"
#include "support/fault_watch.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {

struct Thrower : Scene {
  void onEnter() override { throw std::runtime_error("enter broke"); }
};

using FaultGuardTest = HostTest;

// Whatever kind of callback throws, the fault stops at the engine's boundary with one console line
// naming the kind and the scene, and the next frame runs as usual.
TEST_F(FaultGuardTest, EveryKindOfCallbackIsCaughtAndNamed) {
  testsupport::ExpectedFaults faults;
  scenes().registerScene("Broken", [] { return std::make_shared<Thrower>(); });
  scenes().changeScene("Broken");
  host->frames(1);
  EXPECT_TRUE(host->consoleHas("scene onEnter failed in Broken: enter broke"));

  // Keeps only the pointer, so the text must outlive the callback; string literals do.
  auto boom = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
  auto rect = RectObject::create(100, 100);
  rect->setPosition(50, 50);
  engine().stage()->insert(rect);
  rect->setTouchListener([](const TouchEvent& e) -> bool {
    // Throws in one phase only: a tap both begins and ends, and throwing in each would count two
    // faults.
    if (e.phase == TouchPhase::Began) throw std::runtime_error("touch broke");
    return true;
  });
  auto spot = RectObject::create(10, 10);
  spot->setPosition(400, 300);
  engine().stage()->insert(spot);

  struct Case {
    const char* kind;
    std::function<void()> provoke;
  };
  const Case cases[] = {
      {"timer", [&] { timers().performWithDelay(10, boom("timer broke")); }},
      {"transition end", [&] {
         TweenOptions o;
         o.time = 10;
         o.onComplete = boom("tween broke");
         transitions().to(rect, Props{}.x(60), o);
       }},
      {"frame listener", [&] {
         // The id is known only once the add call returns, so the closure shares a heap cell that
         // is filled afterwards. It must remove itself before throwing, or it would throw again in
         // every later frame.
         auto id = std::make_shared<ListenerId>();
         *id = pf::engine().addEnterFrame([id](double) {
           pf::engine().removeEnterFrame(*id);
           throw std::runtime_error("frame broke");
         });
       }},
      {"touch listener", [&] { host->tap(50, 50); }},
      {"screen-wide touch listener", [&] {
         auto id = std::make_shared<ListenerId>();
         *id = input().addScreenListener([id](const TouchEvent&) -> bool {
           input().removeScreenListener(*id);
           throw std::runtime_error("screen broke");
         });
         // Well away from the rectangle near the top left, whose own listener would add a second
         // fault.
         host->tap(200, 250);
       }},
      {"key listener", [&] {
         auto id = std::make_shared<ListenerId>();
         *id = input().addKeyListener([id](const KeyEvent&) -> bool {
           input().removeKeyListener(*id);
           throw std::runtime_error("key broke");
         });
         host->key("a", "up");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    unsigned long before = faults.count();
    c.provoke();
    // Long enough for the 10 ms timer and the 10 ms transition to end; the touch and key cases
    // have already thrown by now.
    host->advance(50);
    EXPECT_EQ(faults.count(), before + 1);
    // The kind doubles as the start of the expected message, as in "timer failed in Broken".
    EXPECT_TRUE(host->consoleHas(std::string(c.kind) + " failed in Broken"));
  }
  int later = 0;
  timers().performWithDelay(10, [&] { ++later; });
  host->advance(50);
  EXPECT_EQ(later, 1) << "the app goes on after its faults";
}

}  // namespace
