// Callbacks that change what is being dispatched while it runs. Under the sanitizer build a callback
// that ran on freed captures is a report; in every build a listener called after its removal fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

using DispatchSafetyTest = HostTest;

namespace {
// Captures on the heap, so that running a destroyed closure reads freed memory.
std::string heavy(const char* what) { return std::string(what) + std::string(200, '.'); }
}  // namespace

// Per-frame, screen-wide and key listeners: one removed by an earlier one in the same dispatch is not
// called; one that removes itself finishes on captures that are still alive.
TEST_F(DispatchSafetyTest, ListenersRemovedDuringDispatch) {
  std::vector<std::string> heard;
  struct Kind {
    const char* name;
    std::function<ListenerId(std::function<void()>)> add;
    std::function<void(ListenerId)> remove;
    std::function<void()> fire;
  };
  auto wrapTouch = [](std::function<void()> f) { return [f](const TouchEvent&) { f(); return false; }; };
  auto wrapKey = [](std::function<void()> f) { return [f](const KeyEvent&) { f(); return false; }; };
  const Kind kinds[] = {
      {"frame", [&](std::function<void()> f) { return engine().addEnterFrame([f](double) { f(); }); },
       [&](ListenerId id) { engine().removeEnterFrame(id); }, [&] { host->frames(1); }},
      {"screen-wide", [&](std::function<void()> f) { return input().addScreenListener(wrapTouch(f)); },
       [&](ListenerId id) { input().removeScreenListener(id); }, [&] { host->touch(1, TouchPhase::Began, 5, 5); host->touch(1, TouchPhase::Ended, 5, 5); }},
      {"key", [&](std::function<void()> f) { return input().addKeyListener(wrapKey(f)); },
       [&](ListenerId id) { input().removeKeyListener(id); }, [&] { host->key("x", "down"); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    heard.clear();
    auto second = std::make_shared<ListenerId>(0);
    auto self = std::make_shared<ListenerId>(0);
    std::string firstWords = heavy("first");
    ListenerId first = k.add([&, second, self, firstWords] {
      k.remove(*second);
      k.remove(*self);
      heard.push_back(firstWords.substr(0, 5));
    });
    *self = first;
    *second = k.add([&] { heard.push_back("second"); });
    k.fire();
    k.fire();
    // The screen-wide listener hears both phases of the first touch, so count what it said once.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "first");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "second"), 0) << "a removed listener was called";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "first"), 1) << "a listener that removed itself ran again";
  }
}

// A touch listener that clears or replaces itself, or removes its object, keeps running on live captures.
TEST_F(DispatchSafetyTest, ATouchListenerThatDropsItselfFinishesSafely) {
  struct Case {
    const char* how;
    std::function<void(const std::shared_ptr<RectObject>&)> drop;
  };
  const Case cases[] = {
      {"clears its listener", [](const std::shared_ptr<RectObject>& r) { r->clearTouchListener(); }},
      {"replaces its listener", [](const std::shared_ptr<RectObject>& r) { r->setTouchListener([](const TouchEvent&) { return true; }); }},
      {"removes its object", [](const std::shared_ptr<RectObject>& r) { r->removeSelf(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto rect = RectObject::create(40, 40);
    rect->setPosition(100, 100);
    engine().stage()->insert(rect);
    std::string said;
    std::weak_ptr<RectObject> weak = rect;
    std::string words = heavy("still here");
    rect->setTouchListener([&said, weak, words, drop = c.drop](const TouchEvent&) {
      if (auto r = weak.lock()) drop(r);
      said = words.substr(0, 10);
      return true;
    });
    rect.reset();  // the stage holds the only reference
    host->tap(100, 100);
    EXPECT_EQ(said, "still here");
    if (auto r = weak.lock()) r->removeSelf();
  }
}

// A timer that cancels itself, or another due in the same frame, while it runs.
TEST_F(DispatchSafetyTest, TimersCancelledWhileTheFrameRunsThem) {
  std::vector<std::string> fired;
  auto other = std::make_shared<TimerHandle>(0);
  auto self = std::make_shared<TimerHandle>(0);
  std::string words = heavy("one");
  *self = timers().performWithDelay(10, [&, other, self, words] {
    timers().cancel(*other);
    timers().cancel(*self);
    fired.push_back(words.substr(0, 3));
  }, 0);
  *other = timers().performWithDelay(10, [&] { fired.push_back("two"); });
  host->advance(100);
  EXPECT_EQ(fired, std::vector<std::string>{"one"});
}
