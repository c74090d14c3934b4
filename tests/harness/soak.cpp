#include "soak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <memory>
#include <sstream>

#include "leftovers.h"
#include "memory_use.h"
#include "monkey.h"
#include "platform/engine.h"
#include "platform/fault_guard.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/log.h"
#include "platform/native_services.h"
#include "platform/render_context.h"
#include "platform/services.h"
#include "platform/text_input.h"
#include "launch/app_launch.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/go_home.h"
#include "pieces/puzzle_scene.h"
#include "pieces/puzzle_sets.h"
#include "shell/game_scene_names.h"
#include "shell/scene_main_menu.h"
#include "shell/sparkles_star.h"
#include "shell/scene_mid_game.h"
#include "shell/sparkles.h"
#include "views/picture_config.h"
#include "views/colors_levels.h"
#include "views/numbers_sequence.h"
#include "views/picture_steps.h"
#include "views/scene_letters.h"
#include "views/scene_shapes.h"
#include "views/scene_tracing.h"
#include "support/temp_folder.h"

namespace harness {

namespace {

// Counts what the app asks of the system instead of keeping a list that would grow with the run.
class CountingNative : public pf::NativeServices {
 public:
  void openUrl(const std::string&) override { ++links; }
  void showRatePopup(const std::string&, const std::vector<std::string>&) override { ++links; }
  void hideStatusBar() override {}
  void disableIdleTimer() override {}
  void requestQuit() override { ++quits; }
  void update(double) override {}
  long links = 0, quits = 0;
};

bool isGameScene(const std::string& name) {
  return name.rfind("views.", 0) == 0 || name == pieces::PuzzleScene::kName;
}

// Tells a level completed from the other moves of a game's place: a replay or a reset goes back, and a
// checkpoint or an introduction is passed by a touch alone.
class LevelWatch {
 public:
  LevelWatch() {
    for (shell::GameKey k : shell::kGameKeys)
      if (auto seq = views::loadLevelSequence(shell::gameSceneName(shell::keyName(k)).substr(6))) {
        // The tracing, letters and numbers games store the place of their step, the colours game its name.
        if (k == shell::GameKey::tracing || k == shell::GameKey::letters || k == shell::GameKey::numbers)
          places_[k] = views::placeCount(*seq);
        else if (k == shell::GameKey::shapes) shapesSteps_ = views::SceneShapes::stepsOf(*seq);
        else if (k != shell::GameKey::colors) sequences_[k] = *seq;
      }
    colorLevels_ = views::ColorLevels::load(views::ColorPictures::load());
  }
  void start() {
    for (shell::GameKey k : shell::kGameKeys) last_[k] = shell::app().progress(k).lvl;
    watching_ = true;
  }
  void frame(const std::string& scene, std::map<std::string, long>& levels) {
    if (!watching_) return;
    for (shell::GameKey k : shell::kGameKeys) {
      const std::optional<nlohmann::json>& now = shell::app().progress(k).lvl;
      std::optional<nlohmann::json>& before = last_[k];
      if (now == before) continue;
      if (playedOn(k, scene) && completes(k, before, now)) ++levels[scene];
      before = now;
    }
  }

 private:
  std::optional<int> place(shell::GameKey k, const std::optional<nlohmann::json>& lvl) const {
    if (!lvl || lvl->is_null()) return 1;
    if (k == shell::GameKey::colors) {
      if (!lvl->is_string()) return std::nullopt;
      return colorLevels_.position(lvl->get<std::string>());
    }
    if (!lvl->is_number() || lvl->get<double>() != std::floor(lvl->get<double>())) return std::nullopt;
    return int(lvl->get<double>());
  }
  int length(shell::GameKey k) const {
    switch (k) {
      case shell::GameKey::colors: return colorLevels_.count();
      case shell::GameKey::numbers:
      case shell::GameKey::letters:
      case shell::GameKey::tracing: return places_.count(k) ? places_.at(k) : 0;
      case shell::GameKey::shapes: return int(shapesSteps_.size());
      default: {
        auto it = sequences_.find(k);
        return it == sequences_.end() ? 0 : int(it->second.size());
      }
    }
  }
  // Whether the step at place p is a level to play rather than one to pass.
  bool playable(shell::GameKey k, int p) const {
    if (k == shell::GameKey::shapes) return !shapesSteps_[size_t(p - 1)].intro;
    auto it = sequences_.find(k);
    if (it == sequences_.end()) return true;
    const std::string& step = it->second[size_t(p - 1)];
    return step != "pause" && step.rfind("intro_", 0) != 0;
  }
  bool completes(shell::GameKey k, const std::optional<nlohmann::json>& before, const std::optional<nlohmann::json>& now) const {
    std::optional<int> a = place(k, before), b = place(k, now);
    int n = length(k);
    if (!a || !b || *a < 1 || *a > n) return false;
    return (*b == *a + 1 || (*a == n && *b == 1)) && playable(k, *a);
  }
  bool playedOn(shell::GameKey k, const std::string& scene) const {
    if (scene == shell::gameSceneName(shell::keyName(k))) return true;
    // The tiles level moves on the place of the picture game that sent it there.
    return scene == pieces::PuzzleScene::kName && sequences_.count(k);
  }

  std::map<shell::GameKey, std::vector<std::string>> sequences_;
  views::ColorLevels colorLevels_;
  std::map<shell::GameKey, int> places_;
  std::vector<views::SceneShapes::Step> shapesSteps_;
  std::map<shell::GameKey, std::optional<nlohmann::json>> last_;
  bool watching_ = false;
};

constexpr double kSettleMs = 15000;  // longer than any timer a screen leaves to run out on its own
constexpr size_t kConsoleKept = 40;

}  // namespace

double SoakReport::heapGrowthAfterWarmUp() const {
  if (memory.empty()) return 0;
  const MemorySample& warm = memory[warmUpSample()];
  return warm.heap ? (double(memory.back().heap) - double(warm.heap)) / double(warm.heap) : 0;
}

double SoakReport::heapGrowthPerEntry() const {
  if (memory.empty() || entriesAfterWarmUp <= 0) return 0;
  return (double(memory.back().heap) - double(memory[warmUpSample()].heap)) / double(entriesAfterWarmUp);
}

double SoakReport::gameShare() const {
  long inGames = 0;
  for (auto& [name, n] : eventsIn)
    if (isGameScene(name)) inGames += n;
  return events > 0 ? double(inGames) / double(events) : 0;
}

long SoakReport::levelsCompleted() const {
  long n = 0;
  for (auto& [name, k] : levels) n += k;
  return n;
}

std::string SoakReport::describe() const {
  std::ostringstream s;
  s << events << " events (" << touches << " touches, " << keys << " keys, " << texts << " typed, " << waits
    << " waits) over " << virtualMs / 1000 << " s of virtual time, " << frames << " frames\n";
  s << "scenes entered:";
  for (auto& [name, n] : scenes) s << " " << name << " x" << n;
  s << "\noverlays opened:";
  for (auto& [name, n] : overlays) s << " " << name << " x" << n;
  s << "\nevents by scene (levels completed):";
  for (auto& [name, n] : eventsIn) {
    auto l = levels.find(name);
    s << "\n  " << name << ": " << n << " (" << (l == levels.end() ? 0 : l->second) << ")";
  }
  s << "\n" << gameShare() * 100 << " % of the events in game scenes, " << levelsCompleted() << " levels completed";
  s << "\nevents under an overlay:";
  for (auto& [name, n] : eventsUnder) s << " " << name << " " << n;
  s << "\naimed gestures:";
  for (auto& [what, n] : aimed) s << " " << what << " " << n;
  s << "\n" << quitRequests << " requests to close the app, " << linksOpened << " links or popups, " << consoleLines
    << " console lines, " << faults << " failed callbacks\n";
  s << "memory at rest on the menu (events: heap, resident):";
  for (const MemorySample& m : memory) s << " " << m.events << ": " << m.heap / 1024 << " KiB, " << m.resident / 1024 << " KiB;";
  if (!memory.empty()) {
    const MemorySample& warm = memory[warmUpSample()];
    s << "\nheap growth from the warm-up (" << warm.events << " events) to the end: " << heapGrowthAfterWarmUp() * 100
      << " %, " << heapGrowthPerEntry() << " bytes for each of " << entriesAfterWarmUp << " scene entries";
    if (!heapGrowthJudged()) s << " (not judged: no check after the warm-up)";
  }
  s << "\n" << aliveChecks << " checks that the app still answers";
  for (const std::string& d : deaf) s << "\n  DEAF " << d;
  s << "\n";
  s << (leftovers.empty() ? "nothing left running\n" : "LEFT RUNNING:\n");
  for (const std::string& l : leftovers) s << "  " << l << "\n";
  return s.str();
}

// Every level of every game draws sheets of its own (their descriptions are kept once loaded), the
// tiles level new items with every set, and both burst into stars: each once, so that they are in
// before memory is judged. The records are put back as they were.
void warmEveryLevel(pf::HeadlessHost& host, Monkey& monkey) {
  std::vector<shell::GameProgress> kept;
  for (shell::GameKey k : shell::kGameKeys) kept.push_back(shell::app().progress(k));
  for (shell::GameKey k : shell::kGameKeys) {
    std::string scene = shell::gameSceneName(shell::keyName(k));
    std::vector<nlohmann::json> places;
    auto upTo = [&](int n) {
      for (int p = 1; p <= n; ++p) places.push_back(p);
    };
    switch (k) {
      case shell::GameKey::colors: {
        const auto levels = views::ColorLevels::load(views::ColorPictures::load());
        for (const auto& l : levels.names()) places.push_back(l);
        break;
      }
      case shell::GameKey::numbers:
      case shell::GameKey::letters:
      case shell::GameKey::tracing:
        if (auto seq = views::loadLevelSequence(scene.substr(6))) upTo(views::placeCount(*seq));
        break;
      case shell::GameKey::shapes:
        if (auto seq = views::loadLevelSequence(scene.substr(6))) upTo(int(views::SceneShapes::stepsOf(*seq).size()));
        break;
      default:
        if (auto seq = views::loadLevelSequence(scene.substr(6)))
          for (size_t i = 0; i < seq->size(); ++i)
            if (views::stepKind((*seq)[i]) == views::StepKind::Picture) places.push_back(int(i) + 1);
    }
    for (const nlohmann::json& place : places) {
      // By way of the menu: a game that is left writes its own place back into its record. A level
      // loads its sheets as it is entered; what it draws is let go again (see the checks).
      pf::scenes().changeScene(shell::SceneMainMenu::kName);
      monkey.runFrames(1);
      shell::app().progress(k).lvl = place;
      pf::scenes().changeScene(scene);
      monkey.runFrames(20);
    }
  }
  if (auto sets = pieces::PuzzleSets::load()) {
    for (const auto& [key, set] : sets->fixedSets()) {
      pf::scenes().changeScene(pieces::PuzzleScene::kName, pf::Effect::None, 0, pieces::PuzzleParams{key});
      monkey.runFrames(75);  // the tiles show from 1000 ms on
      host.render();
    }
  }
  // The stars a filled slot or a joined pair bursts into.
  if (auto frames = shell::StarFrames::get()) {
    auto star = shell::SparklesStar::create(frames, 0.12);
    host.engine().stage()->insert(star);
    host.render();
    star->removeSelf();
  }
  size_t i = 0;
  for (shell::GameKey k : shell::kGameKeys) shell::app().progress(k) = kept[i++];
  shell::goHome();
  monkey.runFrames(60);
  shell::app().saveUserData();
}

// Each game played from the menu up to a level done (or for a while), by aimed gestures alone: what
// shows only as a level ends (a picture's caption, a letter's word: fonts at sizes opened for good) is
// loaded before memory is judged. The records are put back as they were.
void warmByPlaying(pf::HeadlessHost& host, uint64_t seed, const std::function<void()>& afterFrame) {
  constexpr double kMaxMs = 90000;
  std::vector<shell::GameProgress> kept;
  for (shell::GameKey k : shell::kGameKeys) kept.push_back(shell::app().progress(k));
  Monkey player(host, seed + 1);
  player.afterFrame = afterFrame;
  std::mt19937_64 rng(seed + 2);
  for (shell::GameKey k : shell::kShelfOrder) {
    const std::string scene = shell::gameSceneName(shell::keyName(k));
    const std::optional<double> before = shell::app().progress(k).completed;
    for (double until = host.now() + kMaxMs; host.now() < until && shell::app().progress(k).completed == before;) {
      pf::SceneManager& sm = host.engine().scenes();
      if (!sm.busy() && sm.currentSceneName() != scene && sm.currentSceneName() != pieces::PuzzleScene::kName) {
        if (!sm.overlayName().empty()) sm.closeOverlay(pf::Effect::None, 0);
        sm.changeScene(scene, pf::Effect::Fade, 200);
      }
      if (std::optional<Aim> a = aimAtScreen(host, rng); a && !a->path.empty()) player.perform(*a);
      else player.runFrames(10);
    }
  }
  size_t i = 0;
  for (shell::GameKey k : shell::kGameKeys) shell::app().progress(k) = kept[i++];
  shell::goHome();
  player.runFrames(60);
  shell::app().saveUserData();
}

SoakReport runSoak(const SoakOptions& o) {
  SoakReport report;
  shell::CommandLine cl = shell::parseCommandLine({"--headless", "--device", o.device, "--edition", o.edition,
                                                   "--seed", std::to_string(uint32_t(o.seed))});
  if (!o.resources.empty()) cl.host.resourceDir = o.resources;
  else if (const char* r = std::getenv("LL_RESOURCES")) cl.host.resourceDir = r;

  shell::app().reset();
  unsigned long faultsBefore = pf::faultCount();
  testsupport::TempFolder documents;
  if (!o.userData.empty()) {
    documents.put("userData.json", o.userData);
    cl.host.documentsDir = documents.path();
  }
  {
    pf::HeadlessHost host(shell::screenSetupFor(cl.host));
    pf::Services services = pf::makeRecordingServices(cl.host);
    auto native = std::make_unique<CountingNative>();
    CountingNative& counted = *native;
    services.native = std::move(native);
    host.attachServices(std::move(services));
    std::deque<std::string> console;
    pf::setLogSink([&](const std::string& line) {
      ++report.consoleLines;
      console.push_back(line);
      if (console.size() > kConsoleKept) console.pop_front();
    });

    shell::launch(cl, 0);

    Monkey monkey(host, o.seed);
    std::string scene, overlay;
    LevelWatch levelWatch;
    monkey.aim = [&](std::mt19937_64& rng) { return aimAtScreen(host, rng); };
    monkey.spared = [&](const pf::DisplayObject& o) {
      return o.name == "ButtonBuy:home.png" && isGameScene(host.engine().scenes().currentSceneName());
    };
    monkey.onEvent = [&] {
      pf::SceneManager& sm = host.engine().scenes();
      ++report.eventsIn[sm.currentSceneName()];
      if (!sm.overlayName().empty()) ++report.eventsUnder[sm.overlayName()];
    };
    monkey.afterFrame = [&] {
      ++report.frames;
      levelWatch.frame(host.engine().scenes().currentSceneName(), report.levels);
      // A child at play leaves the game by the back key now and then, not every few moves.
      monkey.backKeyShare = isGameScene(host.engine().scenes().currentSceneName()) ? 0.004 : 0.06;
      if (o.drawEvery > 0 && report.frames % o.drawEvery == 0) host.render();
      pf::SceneManager& sm = host.engine().scenes();
      if (sm.currentSceneName() != scene && !(scene = sm.currentSceneName()).empty()) ++report.scenes[scene];
      if (sm.overlayName() != overlay && !(overlay = sm.overlayName()).empty()) ++report.overlays[overlay];
    };
    // A game at a checkpoint: the overlay, with the game's continue and replay actions.
    monkey.sometimes = [&](std::mt19937_64& rng) {
      pf::SceneManager& sm = host.engine().scenes();
      // Rarely: the games reach their own checkpoints, and this one starts the level anew.
      if (rng() % 5 != 0) return;
      if (sm.busy() || !sm.overlayName().empty() || sm.currentSceneName().rfind("views.", 0) != 0) return;
      std::string game = sm.currentSceneName();
      shell::OverlayParams params{[game] { pf::scenes().changeScene(game); }, [] {}};
      sm.openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false, params);
    };

    auto settle = [&] {
      monkey.liftAll();
      // A change the monkey started comes first: going home is asked for once it is made.
      for (int k = 0; k < 120 && pf::scenes().busy(); ++k) monkey.runFrames(1);
      shell::goHome();
      monkey.runFrames(int(kSettleMs / pf::Engine::kFrameMs));
    };
    settle();
    Running baseline = runningNow(host);

    // Every screen once, so that the caches are full before memory is judged.
    auto enter = [&](const std::string& name) {
      pf::scenes().changeScene(name, pf::Effect::Fade, 200);
      monkey.runFrames(60);
      host.render();
    };
    for (const std::string& name : pf::scenes().sceneNames())
      if (name.rfind("views.", 0) == 0 || name == "SceneParentZone" || name == "SceneMoreApps" || name == "PuzzleScene")
        enter(name);
    enter("views.SceneShapes");
    pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false, shell::OverlayParams{[] {}, [] {}});
    monkey.runFrames(60);
    host.render();
    shell::goHome();
    monkey.runFrames(60);
    pf::scenes().openOverlay("ParentalPopup", pf::Effect::Fade, 250, true);
    monkey.runFrames(60);
    host.render();
    pf::scenes().closeOverlay(pf::Effect::Fade, 150);
    warmEveryLevel(host, monkey);
    warmByPlaying(host, o.seed, monkey.afterFrame);
    settle();
    auto entries = [&] {
      long n = 0;
      for (auto& [name, k] : report.scenes) n += k;
      for (auto& [name, k] : report.overlays) n += k;
      return n;
    };
    long entriesAtWarmUp = 0;

    // From the menu at rest, a shelf button must open its game and the back key bring the menu back.
    auto alive = [&](long events) {
      ++report.aliveChecks;
      std::string why;
      pf::SceneManager& sm = host.engine().scenes();
      pf::ObjectPtr button = host.find("ButtonMenu:tracing");
      if (sm.currentSceneName() != "SceneMainMenu") why = "not on the menu but on " + sm.currentSceneName();
      else if (!button) why = "the menu has no tracing button";
      if (why.empty()) {
        pf::Bounds b = button->contentBounds();
        host.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        monkey.runFrames(30);
        if (sm.currentSceneName() != "views.SceneTracing") why = "a tap on the tracing button did not open its game";
      }
      if (why.empty()) {
        host.key("back", "down");
        host.key("back", "up");
        monkey.runFrames(30);
        if (sm.currentSceneName() != "SceneMainMenu") why = "the back key did not bring the menu back";
      }
      if (!why.empty()) report.deaf.push_back("after " + std::to_string(events) + " events: " + why);
      settle();
    };

    auto check = [&] {
      settle();
      long events = monkey.counts().total();
      for (const std::string& l : leftoversOver(runningNow(host), baseline))
        report.leftovers.push_back("after " + std::to_string(events) + " events: " + l);
      // The recording backends' logs grow with the run: empty them so that they do not count as the app's.
      if (auto* a = dynamic_cast<pf::RecordingAudioService*>(host.services().audio.get())) a->clearLog();
      if (auto* a = dynamic_cast<pf::RecordingAdvertService*>(host.services().adverts.get())) a->clearLog();
      alive(events);
      // The app draws every frame, the soak one in drawEvery: at rest it would hold only the menu's
      // drawn pictures, not those of the last few minutes of virtual time. So many frames drawn on the
      // menu (the unused ones are swept every quarter of that) let the others go.
      for (uint64_t k = 0; k < pf::RenderContext::kUnusedFrames * 5 / 4 + 2; ++k) host.render();
      report.memory.push_back({events, heapInUse(), residentNow(), report.scenes.size() + report.overlays.size()});
      if (report.memory.size() == 2) entriesAtWarmUp = entries();
      if (o.progress) {
        std::ostringstream line;
        line << "seed " << o.seed << ": " << events << " events, heap " << report.memory.back().heap / 1024 << " KiB";
        o.progress(line.str());
      }
    };

    check();
    levelWatch.start();
    long nextCheck = o.checkEvery > 0 ? o.checkEvery : o.events;
    while (monkey.counts().total() < o.events) {
      monkey.step();
      if (monkey.counts().total() >= nextCheck && monkey.counts().total() < o.events) {
        check();
        nextCheck += o.checkEvery;
      }
    }
    check();
    report.entriesAfterWarmUp = entries() - entriesAtWarmUp;

    const Monkey::Counts& c = monkey.counts();
    report.events = c.total();
    report.touches = c.touches;
    report.keys = c.keys;
    report.texts = c.texts;
    report.waits = c.waits;
    report.aimed = monkey.aimed();
    report.virtualMs = host.now();
    report.quitRequests = counted.quits;
    report.faults = pf::faultCount() - faultsBefore;
    report.linksOpened = counted.links;
    report.lastConsole.assign(console.begin(), console.end());
    pf::setLogSink(nullptr);
  }
  shell::app().reset();
  return report;
}

}  // namespace harness
