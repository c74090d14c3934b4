// What a scene starts belongs to it, whoever starts it and from wherever: from the start of its exit fade
// none of it runs and none of it stays; an overlay's things go with the overlay and leave the scene's
// alone; what the app registers outside every scene stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/services.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {

// Something that keeps running once started: each run counts, and starts the next.
using Start = std::function<void(Scene& scene, int& runs)>;

void everyFrame(int& runs) {
  engine().addEnterFrame([&runs](double) { ++runs; });
}

void timerChain(int& runs) {
  timers().performWithDelay(50, [&runs] {
    ++runs;
    timerChain(runs);
  });
}

void pulse(const ObjectPtr& obj, int& runs) {
  transitions().to(obj, Props().scale(obj->xScale > 1 ? 1 : 1.2), {.time = 100, .onComplete = [obj, &runs] {
                                                                     ++runs;
                                                                     pulse(obj, runs);
                                                                   }});
}

void soundChain(int& runs) {
  PlayOptions o;
  o.onComplete = [&runs](const AudioDone&) {
    ++runs;
    soundChain(runs);
  };
  services().audio->play(services().audio->loadClip("audio/common/PuzzlePositive.mp3"), o);
}

struct Busy : Scene {
  Start start;
  int runs = 0;
  ObjectPtr spot;
  void onCreate() override {
    spot = RectObject::create(40, 40);
    spot->setPosition(50, 50);
    view()->insert(spot);
  }
  void onEnter() override { start(*this, runs); }
};

class SceneScopeTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    HostConfig config;
    if (const char* r = std::getenv("LL_RESOURCES")) config.resourceDir = r;
    host->attachServices(makeRecordingServices(config));
    scenes().purgePreviousOnChange = true;
    scenes().registerScene("busy", [this] { return busy; });
    scenes().registerScene("other", [] { return std::make_shared<Scene>(); });
    scenes().registerScene("overlay", [this] { return overlay; });
  }
  void tapAt(double x, double y) {
    host->touch(1, TouchPhase::Began, x, y);
    host->touch(1, TouchPhase::Ended, x, y);
  }
  size_t registered() {
    return timers().count() + transitions().count() + engine().enterFrameCount() + input().screenListenerCount() +
           input().keyListenerCount();
  }
  std::shared_ptr<Busy> busy = std::make_shared<Busy>();
  std::shared_ptr<Busy> overlay = std::make_shared<Busy>();
};

TEST_F(SceneScopeTest, NothingAScenesStartedRunsFromTheStartOfItsExitFade) {
  struct Way {
    const char* how;
    Start start;
  };
  const Way ways[] = {
      {"a timer that starts the next", [](Scene&, int& runs) { timerChain(runs); }},
      {"a transition whose end starts the next", [](Scene& s, int& runs) { pulse(s.view(), runs); }},
      {"a per-frame listener", [](Scene&, int& runs) { everyFrame(runs); }},
      {"a sound whose end plays the next", [](Scene&, int& runs) { soundChain(runs); }},
      {"a screen-wide listener added by a timer",
       [](Scene&, int& runs) {
         timers().performWithDelay(50, [&runs] {
           input().addScreenListener([&runs](const TouchEvent&) { return ++runs, false; });
         });
       }},
      {"a key listener", [](Scene&, int& runs) { input().addKeyListener([&runs](const KeyEvent&) { return ++runs, false; }); }},
      {"a timer started by a touch on the scene's view",
       [](Scene& s, int& runs) {
         static_cast<Busy&>(s).spot->setTouchListener([&runs](const TouchEvent& e) {
           if (e.phase == TouchPhase::Began) timerChain(runs);
           return true;
         });
       }},
  };
  const size_t before = registered();
  for (const Way& w : ways) {
    SCOPED_TRACE(w.how);
    busy->start = w.start;
    busy->runs = 0;
    scenes().changeScene("busy");
    host->advance(100);
    tapAt(50, 50);
    host->key("x", "down");
    host->advance(1000);
    ASSERT_GT(busy->runs, 0) << "it never ran";
    scenes().changeScene("other", Effect::Fade, 400);
    const int atLeave = busy->runs;
    host->advance(100);
    EXPECT_EQ(busy->runs, atLeave) << "ran during the exit fade";
    host->advance(2000);
    tapAt(50, 50);
    tapAt(300, 200);
    host->key("x", "down");
    host->advance(500);
    EXPECT_EQ(busy->runs, atLeave) << "ran after the scene was left";
    EXPECT_EQ(registered(), before) << "something of the scene stayed";
  }
}

// An overlay is a scene of its own: opening one ends nothing of the scene below, closing it ends all
// that it started; the scene's things run on through both.
TEST_F(SceneScopeTest, AnOverlayEndsWhatItStartedAndOnlyThat) {
  busy->start = [](Scene&, int& runs) { timerChain(runs); };
  overlay->start = [](Scene&, int& runs) {
    timerChain(runs);
    everyFrame(runs);
    input().addScreenListener([&runs](const TouchEvent&) { return ++runs, false; });
  };
  scenes().changeScene("busy");
  host->advance(100);
  const size_t withScene = registered();
  scenes().openOverlay("overlay", Effect::Fade, 200, false);
  host->advance(500);
  int scene = busy->runs;
  host->advance(500);
  EXPECT_GT(busy->runs, scene) << "the scene stopped as the overlay opened";
  ASSERT_GT(overlay->runs, 0);
  scenes().closeOverlay(Effect::Fade, 200);
  host->frames(1);
  const int overlayAtClose = overlay->runs;
  scene = busy->runs;
  host->advance(1000);
  tapAt(300, 200);
  EXPECT_EQ(overlay->runs, overlayAtClose) << "the overlay's things ran on as it closed";
  EXPECT_GT(busy->runs, scene) << "closing the overlay stopped the scene";
  EXPECT_EQ(registered(), withScene);
}

// Start-up's registrations belong to the app, and so does what code asks to be the app's from inside a
// scene; a function made in a scene for later does nothing once the scene is gone.
TEST_F(SceneScopeTest, TheAppsOwnThingsOutliveEveryScene) {
  int keys = 0, frames = 0, bound = 0;
  input().addKeyListener([&keys](const KeyEvent&) { return ++keys, false; });
  std::function<void()> later;
  busy->start = [&](Scene&, int&) {
    InScope app(kAppScope);
    engine().addEnterFrame([&frames](double) { ++frames; });
  };
  scenes().changeScene("busy");
  host->frames(1);
  {
    InScope inBusy(busy->scope());
    later = inCurrentScope([&bound] { ++bound; });
  }
  later();
  EXPECT_EQ(bound, 1);
  scenes().changeScene("other", Effect::Fade, 200);
  host->advance(500);
  later();
  EXPECT_EQ(bound, 1) << "ran for a scene that was left";
  const int framesThen = frames;
  host->key("back", "up");
  host->advance(100);
  EXPECT_EQ(keys, 1);
  EXPECT_GT(frames, framesThen);
}

// A finger on the view of a scene that is leaving reaches it no more: neither a new touch nor the rest
// of one held on it, which goes nowhere else either.
TEST_F(SceneScopeTest, TouchesOnALeavingSceneGoNowhere) {
  int touches = 0;
  busy->start = [&touches](Scene& s, int&) {
    auto& spot = static_cast<Busy&>(s).spot;
    spot->setTouchListener([&touches, spot](const TouchEvent& e) {
      ++touches;
      if (e.phase == TouchPhase::Began) input().setFocus(spot, e.id);
      return true;
    });
  };
  int below = 0;
  input().addScreenListener([&below](const TouchEvent&) { return ++below, false; });
  scenes().changeScene("busy");
  host->frames(1);
  host->touch(1, TouchPhase::Began, 50, 50);
  EXPECT_EQ(touches, 1);
  scenes().changeScene("other", Effect::Fade, 400);
  host->frames(1);
  host->touch(1, TouchPhase::Moved, 300, 200);
  host->touch(1, TouchPhase::Ended, 300, 200);
  tapAt(50, 50);
  EXPECT_EQ(touches, 1) << "the leaving scene was touched";
  EXPECT_EQ(below, 2) << "only the new finger reaches the screen-wide listener";
}

}  // namespace
