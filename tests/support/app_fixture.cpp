#include "support/app_fixture.h"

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
  stop();
}

void AppFixture::stop() {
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
  if (options.fileOps) host_->services().files->setFileOps(options.fileOps);
  shell::launch(cl, 0);
  ASSERT_TRUE(waitForScene("SceneMainMenu")) << "the menu did not come up";
  baseline_ = std::make_shared<harness::Running>(harness::runningNow(*host_));
}

void AppFixture::writeUserData(const nlohmann::json& record) { docs_.put("userData.json", record.dump()); }

bool AppFixture::waitFor(const std::function<bool()>& condition, double maxMs, double stepMs) {
  const double t0 = host_->now();
  bool holds = true;
  for (double waited = 0; !condition(); waited += stepMs) {
    if (waited >= maxMs) {
      holds = false;
      break;
    }
    host_->advance(stepMs);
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

void AppFixture::touch(int finger, pf::TouchPhase phase, pf::Point p) {
  host_->touch(finger, phase, p.x, p.y);
  host_->advance(1000.0 / 60);
  stepDone("touch", {{"finger", finger}, {"phase", pf::phaseName(phase)}, {"at", {p.x, p.y}}});
}

void AppFixture::drag(pf::Point from, pf::Point to, double ms, int finger) {
  host_->drag(from.x, from.y, to.x, to.y, ms, finger);
  stepDone("drag", {{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"ms", ms}, {"finger", finger}});
}

void AppFixture::back() {
  host_->key("back", "down");
  host_->key("back", "up");
  stepDone("key", {{"key", "back"}});
}

std::string AppFixture::scene() const { return host_->engine().scenes().currentSceneName(); }
std::string AppFixture::overlay() const { return host_->engine().scenes().overlayName(); }

double AppFixture::contentWidth() const { return host_->engine().display().contentWidth(); }
double AppFixture::contentHeight() const { return host_->engine().display().contentHeight(); }

void AppFixture::tapGameButton(const std::string& key) {
  ASSERT_TRUE(waitForScene("SceneMainMenu")) << "not on the menu";
  std::string name = "ButtonMenu:" + key;
  double w = contentWidth();
  for (int tries = 0; tries < 12; ++tries) {
    pf::ObjectPtr button = find(name);
    ASSERT_TRUE(button) << "no shelf button " << name;
    pf::Point c = centreOf(button);
    if (c.x > 40 && c.x < w - 40) break;
    // Slowly, so that the shelf hardly glides after the release.
    double dx = c.x >= w - 40 ? -w / 2 : w / 2;
    drag(c, {c.x + dx, c.y}, 800);
    advance(1500);
  }
  tapOn(name);
}

void AppFixture::openGame(const std::string& key) {
  ASSERT_NO_FATAL_FAILURE(tapGameButton(key));
  std::string sceneName = "views.Scene" + key;
  sceneName[11] = static_cast<char>(std::toupper(static_cast<unsigned char>(sceneName[11])));
  ASSERT_TRUE(waitForScene(sceneName)) << "the game " << key << " did not open; now on " << scene();
}

void AppFixture::goHome() {
  tapOn("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu")) << "the home button did not lead to the menu";
}

pf::RecordingAudioService& AppFixture::audio() const {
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
  auto get = [&](const std::string& k) { return d.is_object() && d.contains(k) ? d[k] : nlohmann::json(); };
  return {{"lvl", get(key + "Progress")}, {"completed", get(key + "Completed")}};
}

std::vector<std::string> AppFixture::leftoversAtHome() {
  if (scene() != "SceneMainMenu" || !overlay().empty()) {
    pf::scenes().changeScene("SceneMainMenu", pf::Effect::Fade, 200);
  }
  host_->engine().input().cancelAllTouches();
  advance(kSettleMs);
  return harness::leftoversOver(harness::runningNow(*host_), *baseline_);
}

}  // namespace apptest
