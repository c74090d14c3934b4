#include "soak.h"

#include <algorithm>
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
#include "platform/services.h"
#include "platform/text_input.h"
#include "launch/app_launch.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/go_home.h"
#include "pieces/puzzle_scene.h"
#include "pieces/puzzle_sets.h"
#include "shell/game_scene_names.h"
#include "shell/scene_mid_game.h"
#include "shell/sparkles.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"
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

std::string SoakReport::describe() const {
  std::ostringstream s;
  s << events << " events (" << touches << " touches, " << keys << " keys, " << texts << " typed, " << waits
    << " waits) over " << virtualMs / 1000 << " s of virtual time, " << frames << " frames\n";
  s << "scenes entered:";
  for (auto& [name, n] : scenes) s << " " << name << " x" << n;
  s << "\noverlays opened:";
  for (auto& [name, n] : overlays) s << " " << name << " x" << n;
  s << "\n" << piecesPlayed << " pieces dropped on their slots, " << halvesPlayed << " halves on their partners";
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

// Drags one listening piece onto the slot it rose from, or one tile's left half onto its right half.
bool playAMove(pf::HeadlessHost& host, std::mt19937_64& rng, SoakReport& report) {
  std::vector<pf::ObjectPtr> found;
  std::function<void(const pf::ObjectPtr&)> walk = [&](const pf::ObjectPtr& o) {
    if ((o->name.rfind("piece ", 0) == 0 || o->name.rfind("tileLeft", 0) == 0) && o->hasTouchListener() &&
        o->effectiveAlpha() > 0)
      found.push_back(o);
    if (auto g = std::dynamic_pointer_cast<pf::Group>(o))
      for (const auto& c : g->children()) walk(c);
  };
  walk(host.engine().stage());
  if (found.empty()) return false;
  pf::ObjectPtr mover = found[rng() % found.size()];
  pf::ObjectPtr to;
  bool piece = mover->name.rfind("piece ", 0) == 0;
  if (piece) {
    to = pf::findByName(host.engine().stage(), "slot " + mover->name.substr(6));
  } else if (auto* tile = mover->parent()) {
    for (const auto& c : tile->children())
      if (c->name.rfind("tileRight", 0) == 0) to = c;
  }
  if (!to || !to->parent()) return false;
  auto centre = [](const pf::ObjectPtr& o) {
    pf::Bounds b = o->contentBounds();
    return pf::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  pf::Point from = centre(mover);
  pf::Point at = piece ? to->parent()->localToContent({to->x, to->y}) : pf::Point{centre(to).x - 35, centre(to).y};
  constexpr int kFinger = 900;
  host.touch(kFinger, pf::TouchPhase::Began, from.x, from.y);
  host.frames(6);
  host.touch(kFinger, pf::TouchPhase::Moved, at.x, at.y);
  host.frames(1);
  host.touch(kFinger, pf::TouchPhase::Ended, at.x, at.y);
  ++(piece ? report.piecesPlayed : report.halvesPlayed);
  return true;
}

// The picture games draw a sheet of its own at every picture step and the tiles level new items with
// every set, and both burst into stars: each once, so that their pictures are cached before memory is
// judged. The records are put
// back as they were.
void warmPictureGames(pf::HeadlessHost& host, Monkey& monkey, const std::function<void(const std::string&)>& enter) {
  std::vector<shell::GameProgress> kept;
  for (shell::GameKey k : shell::kGameKeys) kept.push_back(shell::app().progress(k));
  const char* games[] = {"animals", "music", "vehicles", "sports", "shapes2"};
  for (const char* key : games) {
    std::string scene = shell::gameSceneName(key);
    auto seq = views::loadLevelSequence(scene.substr(6));
    shell::GameProgress* record = shell::app().findProgress(key);
    if (!seq || !record) continue;
    for (size_t i = 0; i < seq->size(); ++i) {
      if (views::stepKind((*seq)[i]) != views::StepKind::Picture) continue;
      record->lvl = int(i) + 1;
      enter(scene);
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
  auto star = pf::ImageObject::fromFile(shell::Sparkles::kStarPicture, shell::Sparkles::kStarWidth,
                                        shell::Sparkles::kStarHeight);
  host.engine().stage()->insert(star);
  host.render();
  star->removeSelf();
  size_t i = 0;
  for (shell::GameKey k : shell::kGameKeys) shell::app().progress(k) = kept[i++];
  shell::goHome();
  monkey.runFrames(60);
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
    monkey.afterFrame = [&] {
      ++report.frames;
      if (o.drawEvery > 0 && report.frames % o.drawEvery == 0) host.render();
      pf::SceneManager& sm = host.engine().scenes();
      if (sm.currentSceneName() != scene && !(scene = sm.currentSceneName()).empty()) ++report.scenes[scene];
      if (sm.overlayName() != overlay && !(overlay = sm.overlayName()).empty()) ++report.overlays[overlay];
    };
    // A game at a checkpoint: the overlay, with the game's continue and replay actions.
    monkey.sometimes = [&](std::mt19937_64&) {
      pf::SceneManager& sm = host.engine().scenes();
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
    warmPictureGames(host, monkey, enter);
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
      report.memory.push_back({events, heapInUse(), residentNow(), report.scenes.size() + report.overlays.size()});
      if (report.memory.size() == 2) entriesAtWarmUp = entries();
      if (o.progress) {
        std::ostringstream line;
        line << "seed " << o.seed << ": " << events << " events, heap " << report.memory.back().heap / 1024 << " KiB";
        o.progress(line.str());
      }
    };

    check();
    long nextCheck = o.checkEvery > 0 ? o.checkEvery : o.events;
    // Now and then a move that plays the picture games and their tiles level.
    std::mt19937_64 player(o.seed * 31 + 1);
    while (monkey.counts().total() < o.events) {
      monkey.step();
      if (player() % 10 == 0 && !host.engine().scenes().busy()) playAMove(host, player, report);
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
