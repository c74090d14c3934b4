#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pieces/number_sheet_pair.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/random.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/sound/sound_catalogue.h"
#include "shell/sound/sound_module.h"

namespace numberstest {

// A headless host over the generated resource tree, on the virtual clock, with the recording audio
// backend, the number sheets and a view at the content origin; voice and sound on.
class NumbersPieceTest : public ::testing::Test {
  // Public, so that a table of cases can drive it.
 public:
  void SetUp() override { start(480, 320); }
  void TearDown() override {
    view.reset();
    host.reset();
    shell::unloadSoundModule();
    shell::app().reset();
  }
  void start(double w, double h) {
    if (host) TearDown();
    const char* res = std::getenv("LL_RESOURCES");
    ASSERT_TRUE(res) << "LL_RESOURCES is not set";
    shell::app().reset();
    shell::app().isSound = shell::app().isLector = true;
    pf::random().seed(7);
    pf::ScreenSetup s;
    s.contentWidth = w;
    s.contentHeight = h;
    s.pixelWidth = int(w);
    s.pixelHeight = int(h);
    s.resources = res;
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = res;
    host->attachServices(pf::makeRecordingServices(config));
    sheets = pieces::NumberSheetPair::load();
    ASSERT_TRUE(sheets);
    ASSERT_TRUE(sheets.glowPair());
    view = pf::Group::create("view");
    host->engine().stage()->insert(view);
    host->engine().input().setMultitouch(true);
  }

  pf::Engine& engine() { return host->engine(); }
  pf::RecordingAudioService& audio() { return dynamic_cast<pf::RecordingAudioService&>(*host->services().audio); }
  static std::string voice(int n, int variant) { return *shell::soundPaths().variant(std::to_string(n), variant); }
  // The numbers' voice lines started since the log was cleared, as {number, variant}, with their times.
  struct Said {
    int number, variant;
    double atMs;
    bool operator==(const Said& o) const { return number == o.number && variant == o.variant; }
  };
  std::vector<Said> said() {
    std::vector<Said> out;
    for (const auto& e : audio().log())
      if (e.op == "play")
        for (int n = 1; n <= 9; ++n)
          for (int v = 1; v <= 3; ++v)
            if (e.path == voice(n, v)) out.push_back({n, v, e.timeMs});
    return out;
  }
  // The time of the last frame: what timers and the audio log count from.
  double now() { return engine().now(); }

  void down(int id, pf::Point at) { host->touch(id, pf::TouchPhase::Began, at.x, at.y); }
  void move(int id, pf::Point at) { host->touch(id, pf::TouchPhase::Moved, at.x, at.y); }
  void up(int id, pf::Point at) { host->touch(id, pf::TouchPhase::Ended, at.x, at.y); }
  void tap(pf::Point at, int id = 1) {
    down(id, at);
    up(id, at);
  }

  std::unique_ptr<pf::HeadlessHost> host;
  pieces::NumberSheetPair sheets;
  pf::GroupPtr view;
};

}  // namespace numberstest
