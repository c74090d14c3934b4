/*
 * Starts the app on a headless host, drives it with scripted touches and time, and reads back what
 * it shows and stores. Waits, taps and drags move the clock through run, which stops at the
 * moments asked for by everyMs; their touches go through send, which remembers the fingers that
 * are down. After a finished action stepDone counts it and tells the listener. stop clears the
 * host and the app-wide state, while the documents folder and the options stay for restart.
 */
#include "support/app_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "harness/leftovers.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "launch/app_launch.h"
#include "shell/app_state.h"
#include "shell/app_state_json.h"
#include "shell/command_line.h"
#include "shell/settings.h"

namespace apptest {

namespace {
// Longer than any timer a screen leaves to run out on its own (the overlay's banner timer).
constexpr double kSettleMs = 15000;

// Goes depth first, so a group comes before its children and siblings keep their drawing order.
// The children of a group that is not picked are still looked at.
void collect(const pf::ObjectPtr& o, const std::function<bool(const pf::DisplayObject&)>& pick,
             std::vector<pf::ObjectPtr>& out) {
  if (pick(*o)) out.push_back(o);
  if (auto g = std::dynamic_pointer_cast<pf::Group>(o))
    for (const auto& c : g->children()) collect(c, pick, out);
}
}  // namespace

void AppFixture::TearDown() {
  // A scene entered by a name nobody registered is a fault of the app, whatever the test checked.
  if (host_) {
    EXPECT_FALSE(host_->consoleHas("no scene named")) << "the app asked for a scene that does not exist";
  }
  // Comes after the console check, since it destroys the host that holds the console.
  stop();
}

// start calls it too, so it has to work with nothing running.
void AppFixture::stop() {
  every_.reset();
  down_.clear();
  host_.reset();
  shell::app().reset();
  shell::settings() = shell::Settings{};
}

void AppFixture::start(const StartOptions& options) {
  stop();
  options_ = options;
  const char* res = std::getenv("LL_RESOURCES");
  ASSERT_TRUE(res) << "LL_RESOURCES is not set";
  std::vector<std::string> args{"--headless", "--device", options.device, "--edition", options.edition, "--lang",
                                options.lang, "--seed", std::to_string(options.seed), "--documents", docs_.path(),
                                "--resources", res};
  if (!options.pixels.empty()) args.insert(args.end(), {"--pixels", options.pixels});
  shell::CommandLine cl = shell::parseCommandLine(args);
  ASSERT_TRUE(cl.error.empty()) << cl.error;
  host_ = std::make_unique<pf::HeadlessHost>(shell::screenSetupFor(cl.host));
  host_->attachServices(pf::makeRecordingServices(cl.host));
  // Set before launch, so that the app's first reads already go through it.
  if (options.fileOps) host_->services().files->setFileOps(options.fileOps);
  shell::launch(cl, 0);
  ASSERT_TRUE(waitForScene("SceneMainMenu")) << "the menu did not come up";
  // Taken once the menu is up; leftoversAtHome compares against it.
  baseline_ = std::make_shared<harness::Running>(harness::runningNow(*host_));
}

void AppFixture::writeUserData(const nlohmann::json& record) { docs_.put("userData.json", record.dump()); }

bool AppFixture::waitFor(const std::function<bool()>& condition, double maxMs, double stepMs) {
  const double t0 = host_->now();
  bool holds = true;
  // The condition is tested before the time limit, so one that comes true in the last step still
  // counts, and one that holds at once costs no time. The last step may overshoot: with maxMs 10
  // and a step of 16.7, one whole step runs.
  for (double waited = 0; !condition(); waited += stepMs) {
    if (waited >= maxMs) {
      holds = false;
      break;
    }
    run(stepMs);
  }
  stepDone("waitFor", {{"ms", host_->now() - t0}, {"held", holds}});
  return holds;
}

bool AppFixture::waitForScene(const std::string& name, double maxMs) {
  return waitFor([&] { return scene() == name && !pf::scenes().busy(); }, maxMs);
}

pf::ObjectPtr AppFixture::find(const std::string& name) const { return host_->find(name); }

std::vector<pf::ObjectPtr> AppFixture::findAll(const std::function<bool(const pf::DisplayObject&)>& pick) const {
  std::vector<pf::ObjectPtr> out;
  collect(host_->engine().stage(), pick, out);
  return out;
}

std::vector<pf::ObjectPtr> AppFixture::findAllNamed(const std::string& prefix) const {
  return findAll([&](const pf::DisplayObject& o) { return o.name.rfind(prefix, 0) == 0; });
}

bool AppFixture::isShown(const pf::ObjectPtr& obj) const {
  return obj && !obj->removed() && obj->onStage() && obj->effectiveAlpha() > 0;
}

pf::Point AppFixture::centreOf(const pf::ObjectPtr& obj) const {
  if (!obj) return {};
  pf::Bounds b = obj->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

pf::Point AppFixture::centreOf(const std::string& name) const {
  pf::ObjectPtr o = find(name);
  EXPECT_TRUE(o) << "no object named " << name;
  return centreOf(o);
}

void AppFixture::tapOn(const std::string& name) {
  pf::ObjectPtr o = find(name);
  ASSERT_TRUE(o) << "no object named " << name;
  tap(centreOf(o));
}

void AppFixture::everyMs(double periodMs, std::function<void()> fn) {
  // The defaults of frame and sent match no real count, so the first moment runs fn whatever
  // happened before.
  if (fn) every_ = Every{host_->now(), periodMs, 0, std::move(fn)};
  else every_.reset();
}

void AppFixture::run(double ms) {
  const double end = host_->now() + ms;
  while (every_) {
    // Counted from the start, not from the last moment, so that rounding doesn't add up. A period
    // of 100 set at 1000 with run(250) gives 1100 and 1200, then 50 ms remain; a following run(60)
    // picks up 1300.
    const double at = every_->from + double(every_->done + 1) * every_->period;
    if (at > end + 1e-6) break;
    host_->advance(at - host_->now());
    ++every_->done;
    const uint64_t frame = host_->engine().frameNumber();
    if (frame == every_->frame && sent_ == every_->sent) continue;
    every_->frame = frame;
    every_->sent = sent_;
    // A copy, because fn may call everyMs and so destroy the function that is running.
    auto fn = every_->fn;
    fn();
  }
  // The tolerance above may leave the clock a hair past end; the remainder must not become
  // negative.
  host_->advance(std::max(0.0, end - host_->now()));
}

void AppFixture::send(int finger, pf::TouchPhase phase, pf::Point p) {
  ++sent_;
  host_->touch(finger, phase, p.x, p.y);
  if (phase == pf::TouchPhase::Began || phase == pf::TouchPhase::Moved) down_[finger] = p;
  else down_.erase(finger);
}

void AppFixture::liftFingers() {
  // Taken out first, so that down_ is already empty while the releases go out.
  auto fingers = std::move(down_);
  down_.clear();
  for (const auto& [finger, p] : fingers) host_->touch(finger, pf::TouchPhase::Ended, p.x, p.y);
}

void AppFixture::touch(int finger, pf::TouchPhase phase, pf::Point p) {
  send(finger, phase, p);
  run(1000.0 / 60);
  stepDone("touch", {{"finger", finger}, {"phase", pf::phaseName(phase)}, {"at", {p.x, p.y}}});
}

void AppFixture::tap(pf::Point p, double holdMs) {
  send(1, pf::TouchPhase::Began, p);
  run(holdMs);
  send(1, pf::TouchPhase::Ended, p);
  stepDone("tap", {{"at", {p.x, p.y}}, {"holdMs", holdMs}});
}

void AppFixture::drag(pf::Point from, pf::Point to, double ms, int finger) {
  send(finger, pf::TouchPhase::Began, from);
  // A drag shorter than a frame still gets one move. The last move lies at the target, since k
  // reaches 1.
  const int steps = std::max(1, int(ms / pf::Engine::kFrameMs));
  for (int i = 1; i <= steps; ++i) {
    run(ms / steps);
    const double k = double(i) / steps;
    send(finger, pf::TouchPhase::Moved, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
  }
  send(finger, pf::TouchPhase::Ended, to);
  stepDone("drag", {{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"ms", ms}, {"finger", finger}});
}

void AppFixture::back() {
  // Counted like a touch, so that everyMs sees the moment after it even when no frame has run.
  ++sent_;
  host_->key("back", "down");
  host_->key("back", "up");
  stepDone("key", {{"key", "back"}});
}

std::string AppFixture::scene() const { return host_->engine().scenes().currentSceneName(); }
std::string AppFixture::overlay() const { return host_->engine().scenes().overlayName(); }

double AppFixture::contentWidth() const { return host_->engine().display().contentWidth(); }
double AppFixture::contentHeight() const { return host_->engine().display().contentHeight(); }

void AppFixture::tapGameButton(const std::string& key) {
  ASSERT_NO_FATAL_FAILURE(showGameButton(key));
  tapOn("ButtonMenu:" + key);
}

void AppFixture::showGameButton(const std::string& key) {
  ASSERT_TRUE(waitForScene("SceneMainMenu")) << "not on the menu";
  std::string name = "ButtonMenu:" + key;
  double w = contentWidth();
  for (int tries = 0; tries < 12; ++tries) {
    pf::ObjectPtr button = find(name);
    ASSERT_TRUE(button) << "no shelf button " << name;
    pf::Point c = centreOf(button);
    // A button at 900 on a content width of 570 needs two drags of 285, to 615 and then to 330, if
    // the shelf follows the finger.
    if (c.x > 40 && c.x < w - 40) break;
    // Slowly, so that the shelf hardly glides after the release.
    double dx = c.x >= w - 40 ? -w / 2 : w / 2;
    drag(c, {c.x + dx, c.y}, 800);
    advance(1500);
  }
}

void AppFixture::openGame(const std::string& key) {
  ASSERT_NO_FATAL_FAILURE(tapGameButton(key));
  std::string sceneName = "views.Scene" + key;
  // Index 11 is the first character after "views.Scene", so letters gives views.SceneLetters.
  sceneName[11] = static_cast<char>(std::toupper(static_cast<unsigned char>(sceneName[11])));
  ASSERT_TRUE(waitForScene(sceneName)) << "the game " << key << " did not open; now on " << scene();
}

void AppFixture::goHome() {
  tapOn("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu")) << "the home button did not lead to the menu";
}

pf::RecordingAudioService& AppFixture::audio() const {
  // Casting to a reference throws std::bad_cast when another kind of audio service is attached.
  return dynamic_cast<pf::RecordingAudioService&>(*host_->services().audio);
}

pf::RecordingAdvertService& AppFixture::adverts() const {
  return dynamic_cast<pf::RecordingAdvertService&>(*host_->services().adverts);
}

nlohmann::json AppFixture::storedUserData() const {
  std::string text = docs_.get("userData.json");
  if (text.empty()) return nullptr;
  return nlohmann::json::parse(text, nullptr, false).is_discarded() ? nlohmann::json() : nlohmann::json::parse(text);
}

nlohmann::json AppFixture::state() const { return shell::appStateJson(); }

nlohmann::json AppFixture::storedProgress(const std::string& key) const {
  nlohmann::json d = storedUserData();
  // Guards against both a missing record and a missing key; either gives null.
  auto get = [&](const std::string& k) { return d.is_object() && d.contains(k) ? d[k] : nlohmann::json(); };
  return {{"lvl", get(key + "Progress")}, {"completed", get(key + "Completed")}};
}

std::vector<std::string> AppFixture::leftoversAtHome() {
  // An overlay over the menu counts as not being at home.
  if (scene() != "SceneMainMenu" || !overlay().empty()) {
    pf::scenes().changeScene("SceneMainMenu", pf::Effect::Fade, 200);
  }
  // Ends the touches the script left down; down_ is cleared to match.
  host_->engine().input().cancelAllTouches();
  down_.clear();
  advance(kSettleMs);
  return harness::leftoversOver(harness::runningNow(*host_), *baseline_);
}

}  // namespace apptest
