// The soak's last check must see each kind of thing a screen can leave running.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "leftovers.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

namespace {

// Gives each test a host with recording services and a way to compare the running counts around
// one action. Objects put in held outlive the stage's interest in them, which is how a test keeps
// a removed or never inserted object alive.
class LeftoversTest : public HostTest {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override {
    // The held objects are let go while the host still exists, since the base class's TearDown
    // comes after.
    held.clear();
    HostTest::TearDown();
  }
  void fresh() {
    held.clear();
    host.reset();  // one engine at a time
    HostTest::SetUp();
    pf::HostConfig config;
    config.resourceDir = engine().display().resourceRoot;
    // runningNow lists clips only from a RecordingAudioService, so without these services a
    // playing clip would go unseen.
    host->attachServices(pf::makeRecordingServices(config));
  }
  // Takes the baseline, runs leave, lets one frame pass and returns the lines for what is new. The
  // baseline is taken here and not in SetUp, so a test can start things beforehand that are not to
  // be reported.
  std::vector<std::string> after(const std::function<void()>& leave) {
    harness::Running baseline = harness::runningNow(*host);
    leave();
    host->frames(1);
    return harness::leftoversOver(harness::runningNow(*host), baseline);
  }
  std::vector<pf::ObjectPtr> held;
  static bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// Each row leaves one thing running and names a piece of the line it must cause. A piece is
// enough, because one leftover can cause two lines: the transition on the held object raises both
// the transition count and the off-stage count.
TEST_F(LeftoversTest, EachKindOfLeftoverIsReported) {
  struct Case {
    const char* name;
    std::function<void(pf::HeadlessHost&, std::vector<pf::ObjectPtr>&)> leave;
    const char* reported;
  } cases[] = {
      {"a repeating timer", [](pf::HeadlessHost& h, std::vector<pf::ObjectPtr>&) { h.engine().timers().performWithDelay(100, [] {}, 0); }, "1 timers"},
      {"a transition on an object taken off the stage without removeSelf",
       [](pf::HeadlessHost& h, std::vector<pf::ObjectPtr>& held) {
         // Held by something that outlives the screen, never removed.
         auto r = pf::RectObject::create(10, 10, pf::Color{});
         held.push_back(r);
         // The long time keeps the transition running past the one frame that after lets through.
         h.engine().transitions().to(r, pf::Props().alpha(0), {.time = 100000});
       },
       "transitions on objects off the stage"},
      {"an object left on the stage",
       [](pf::HeadlessHost& h, std::vector<pf::ObjectPtr>&) { h.engine().stage()->insert(pf::RectObject::create(10, 10, pf::Color{})); },
       "1 display objects"},
      {"a per-frame listener", [](pf::HeadlessHost& h, std::vector<pf::ObjectPtr>&) { h.engine().addEnterFrame([](double) {}); }, "1 per-frame listeners"},
      {"a screen-wide touch listener",
       [](pf::HeadlessHost& h, std::vector<pf::ObjectPtr>&) { h.engine().input().addScreenListener([](const pf::TouchEvent&) { return false; }); },
       "1 screen-wide touch listeners"},
      {"a finger never lifted", [](pf::HeadlessHost& h, std::vector<pf::ObjectPtr>&) { h.touch(3, pf::TouchPhase::Began, 10, 10); }, "1 touches still down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case, because a touch or an off-stage transition is reported whatever
    // the baseline says and would show up again in the next case.
    fresh();
    std::vector<std::string> found = after([&] { c.leave(*host, held); });
    EXPECT_TRUE(mentions(found, c.reported)) << (found.empty() ? "nothing reported" : found.front());
  }
}

TEST_F(LeftoversTest, AClipStillPlayingOutsideTheThemeChannelIsReported) {
  std::string clip;
  std::string audio = engine().display().resourceRoot + "/audio";
  if (std::filesystem::exists(audio))
    for (auto& e : std::filesystem::recursive_directory_iterator(audio))
      if (e.path().extension() == ".mp3") {
        // The clip is named relative to the resource root, and the expected line below repeats
        // that same name.
        clip = std::filesystem::relative(e.path(), engine().display().resourceRoot).string();
        break;
      }
  if (clip.empty()) GTEST_SKIP() << "no clip in the resource tree";
  pf::AudioService& a = *host->services().audio;
  std::vector<std::string> found = after([&] {
    a.play(a.loadStream(clip), {.channel = 1, .loops = -1});
    a.play(a.loadClip(clip), {.channel = 5, .loops = -1});
  });
  // Two clips loop, yet one line is expected: the stream on channel 1 counts as the theme, which
  // runningNow passes over.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "still playing on channel 5: " + clip);
}

// The timer and the rectangle are in both counts, so the differences are zero and no line comes
// out.
TEST_F(LeftoversTest, WhatWasThereBeforeIsNotALeftover) {
  host->engine().timers().performWithDelay(100, [] {}, 0);
  host->engine().stage()->insert(pf::RectObject::create(10, 10, pf::Color{}));
  EXPECT_TRUE(after([] {}).empty());
}

}  // namespace
