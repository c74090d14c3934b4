/*
 * Checks that a timer given an owner stops when that owner is removed or destroyed, while a timer
 * without one goes on. The tests start repeating timers, end the owner in different ways and let
 * more time pass to see that nothing fires. The last one does the same through a scene change,
 * where the scene's view is the owner.
 */
#include <gtest/gtest.h>

#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

using OwnedTimerTest = HostTest;

// A timer owned by an object dies with it, however the object goes: removed itself, inside a removed
// group, or dropped without a removal.
TEST_F(OwnedTimerTest, DiesWithItsOwner) {
  struct Case {
    const char* how;
    std::function<void(GroupPtr& group, ObjectPtr& rect)> end;
  };
  const Case cases[] = {
      {"the owner removed", [](GroupPtr&, ObjectPtr& r) { r->removeSelf(); }},
      {"its group removed", [](GroupPtr& g, ObjectPtr&) { g->removeSelf(); }},
      {"the owner dropped unremoved", [](GroupPtr& g, ObjectPtr& r) {
         // The group was never put on the stage, so these two pointers hold the last references.
         // Both must go, as the group keeps the rectangle alive; so would a timer that held its
         // owner strongly.
         g.reset();
         r.reset();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GroupPtr group = Group::create();
    ObjectPtr rect = RectObject::create(10, 10);
    group->insert(rect);
    int fired = 0, free = 0;
    // A count of 0 repeats without end, so only the owner's end can stop it.
    TimerHandle owned = timers().performWithDelay(100, [&] { ++fired; }, 0, rect);
    timers().performWithDelay(100, [&] { ++free; });
    host->advance(100);
    EXPECT_EQ(fired, 1);
    c.end(group, rect);
    // Room for five more firings, had the timer lived on.
    host->advance(500);
    EXPECT_EQ(fired, 1) << "a timer outlived its owner";
    EXPECT_EQ(free, 1) << "a timer without an owner fires as before";
    EXPECT_FALSE(timers().active(owned));
  }
}

TEST_F(OwnedTimerTest, ARemovedOwnerStartsNothingAndCancellingWorksAsBefore) {
  ObjectPtr rect = RectObject::create(10, 10);
  engine().stage()->insert(rect);
  int fired = 0;
  TimerHandle h = timers().performWithDelay(50, [&] { ++fired; }, 0, rect);
  EXPECT_EQ(timers().countOwnedBy(rect.get()), 1u);
  EXPECT_TRUE(timers().cancel(h));
  EXPECT_EQ(timers().countOwnedBy(rect.get()), 0u);
  rect->removeSelf();
  // Handle 0 means that no timer was started.
  EXPECT_EQ(timers().performWithDelay(50, [&] { ++fired; }, 1, rect), 0u);
  host->advance(200);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(timers().count(), 0u);
}

// A scene's view owns the timers of the scene: leaving destroys the view and every one of them.
TEST_F(OwnedTimerTest, LeavingASceneCancelsTheTimersOfItsView) {
  struct Busy : Scene {
    int* fired;
    explicit Busy(int* f) : fired(f) {}
    // The callback uses the scene through this, so it must not outlive it; making the view the
    // owner ties the two together.
    void onEnter() override { timers().performWithDelay(100, [this] { ++*fired; }, 0, view()); }
  };
  struct Other : Scene {};
  int fired = 0;
  // Without this the scene left behind could be kept, and its view and timer with it.
  scenes().purgePreviousOnChange = true;
  scenes().registerScene("busy", [&] { return std::make_shared<Busy>(&fired); });
  scenes().registerScene("other", [] { return std::make_shared<Other>(); });
  scenes().changeScene("busy");
  // Fires at about 100 and 200 ms; the third would be due near 300.
  host->advance(250);
  EXPECT_EQ(fired, 2);
  scenes().changeScene("other");
  host->advance(1000);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(timers().count(), 0u);
}
