#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/file_ops.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_audio_service.h"
#include "support/temp_folder.h"

namespace harness {
struct Running;
}

namespace apptest {

// How the app starts: a device class of the window host's presets, an edition, a language, a seed.
struct StartOptions {
  std::string device = "desktop";  // ipad, iphone5, iphone4, android-wide, android, desktop
  std::string edition = "FULL";    // or "ADS"
  std::string lang = "en";
  unsigned seed = 1;
  // The file layer under the app's files from before start-up on (a faulty disk); the real one when null.
  std::shared_ptr<pf::FileOps> fileOps{};
  std::string pixels = "";  // "WxH": a screen of another size than the device's; empty: its own
};

// The real app, started as the program starts it, on a headless host over the generated resource tree
// and a documents folder of the test's own (kept across restarts). Scripted children play through it.
class AppFixture : public ::testing::Test {
 public:
  void TearDown() override;

  // Starts the app (a running one is stopped first) and waits until the menu is up.
  void start(const StartOptions& options = {});
  // Starts again with the same options and documents folder, as after the app was closed.
  void restart() { start(options_); }
  void stop();
  // A stored record for the next start.
  void writeUserData(const nlohmann::json& record);

  pf::HeadlessHost& host() { return *host_; }
  void advance(double ms) {
    run(ms);
    stepDone("wait", {{"ms", ms}});
  }
  // From now on, every periodMs of the clock (a wait, a tap's hold or a drag under way), `fn` runs
  // between frames, with the fingers as they are; an empty fn stops it. A sweep looks at each moment of
  // a script this way. Moments with no frame and no input between them are one state of the app: fn
  // runs at the first of them only.
  void everyMs(double periodMs, std::function<void()> fn);
  // Lifts every finger the script left down, where it is.
  void liftFingers();
  // Advances in steps of `stepMs` until the condition holds or `maxMs` have passed; returns whether it holds.
  bool waitFor(const std::function<bool()>& condition, double maxMs, double stepMs = 1000.0 / 60);
  // Waits until the scene is current and no fade is running.
  bool waitForScene(const std::string& name, double maxMs = 3000);

  pf::ObjectPtr find(const std::string& name) const;
  // Every object on the stage that the predicate picks, back to front.
  std::vector<pf::ObjectPtr> findAll(const std::function<bool(const pf::DisplayObject&)>& pick) const;
  std::vector<pf::ObjectPtr> findAllNamed(const std::string& prefix) const;
  // On the stage, shown, and not fully transparent.
  bool isShown(const pf::ObjectPtr& obj) const;
  pf::Point centreOf(const pf::ObjectPtr& obj) const;
  pf::Point centreOf(const std::string& name) const;

  void tap(pf::Point p, double holdMs = 50);
  // One touch event of a finger, then a frame.
  void touch(int finger, pf::TouchPhase phase, pf::Point p);
  // Fails the test when no object has the name.
  void tapOn(const std::string& name);
  // A press, one move a frame spread over ms, and a release at the end.
  void drag(pf::Point from, pf::Point to, double ms = 300, int finger = 1);
  void dragTo(const pf::ObjectPtr& obj, pf::Point to, double ms = 300, int finger = 1) { drag(centreOf(obj), to, ms, finger); }
  // The back key, pressed and released.
  void back();

  std::string scene() const;
  std::string overlay() const;
  // From the menu: scrolls the shelf until the game's button is in sight (and taps it).
  void showGameButton(const std::string& key);
  void tapGameButton(const std::string& key);
  // The same, then waits for the game.
  void openGame(const std::string& key);
  // The home button of a game or overlay, then the menu.
  void goHome();

  pf::RecordingAudioService& audio() const;
  const std::vector<pf::AudioLogEntry>& audioLog() const { return audio().log(); }
  pf::RecordingAdvertService& adverts() const;
  // userData.json in the documents folder; null when there is none or it does not parse.
  nlohmann::json storedUserData() const;
  // The app-wide state, as the control protocol's `state` answers it.
  nlohmann::json state() const;
  // A game's stored `lvl` and `completed` (null when absent).
  nlohmann::json storedProgress(const std::string& key) const;
  // What runs beyond what the menu runs at rest, one line each (empty when nothing).
  std::vector<std::string> leftoversAtHome();

  const testsupport::TempFolder& documents() const { return docs_; }
  // What the child has done so far, across restarts: taps, drags, touches, key presses and waits.
  int actions() const { return actions_; }
  // Called after each of those, with what it was: "tap", "drag", "touch", "key", "wait" or "waitFor",
  // and its details.
  std::function<void(const std::string& action, const nlohmann::json& details)> onStep;
  double contentWidth() const;
  double contentHeight() const;

 private:
  void stepDone(const std::string& action, const nlohmann::json& details) {
    ++actions_;
    if (onStep) onStep(action, details);
  }
  // Every wait goes through here, so that everyMs sees each moment of it.
  void run(double ms);
  void send(int finger, pf::TouchPhase phase, pf::Point p);

  StartOptions options_;
  int actions_ = 0;
  struct Every {
    double from, period;
    long done = 0;
    std::function<void()> fn;
    uint64_t frame = ~uint64_t(0);
    long sent = -1;
  };
  std::optional<Every> every_;
  std::map<int, pf::Point> down_;
  long sent_ = 0;
  testsupport::TempFolder docs_;
  std::unique_ptr<pf::HeadlessHost> host_;
  // What the menu runs just after start-up.
  std::shared_ptr<harness::Running> baseline_;
};

}  // namespace apptest
