// Frame time of a picture step of each picture game in the software renderer at 1136 x 640 pixels,
// with every piece of the picture held by its own finger and moving each frame, and of the music game
// with notes rising over a touched instrument: the update step and the whole frame (update, then
// drawing what changed, as the window does), median and 99th percentile over 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app_run.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"
#include "views/scene_music.h"

namespace {

constexpr int kFrames = 600;
constexpr double kFrameTarget = 8.0;

struct Game {
  shell::GameKey key;
  const char* scene;
};
constexpr Game kGames[] = {{shell::GameKey::animals, "SceneAnimals"},
                           {shell::GameKey::music, "SceneMusic"},
                           {shell::GameKey::vehicles, "SceneVehicles"},
                           {shell::GameKey::sports, "SceneSports"},
                           {shell::GameKey::shapes2, "SceneShapes2"}};

struct Figures {
  std::string label;
  size_t pieces;
  double updateMedian, updateP99, frameMedian, frameP99;
};
std::vector<Figures> results;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void collect(const pf::ObjectPtr& o, std::vector<pf::ObjectPtr>& out) {
  if (o->name.rfind("piece ", 0) == 0) out.push_back(o);
  if (auto g = std::dynamic_pointer_cast<pf::Group>(o))
    for (const auto& c : g->children()) collect(c, out);
}

using Clock = std::chrono::steady_clock;

// Runs kFrames frames, moving the fingers first when there are any.
void runFrames(benchapp::App& app, std::vector<double>& update, std::vector<double>& frame,
               const std::function<void(int)>& beforeFrame) {
  update.clear();
  frame.clear();
  for (int i = 0; i < kFrames; ++i) {
    if (beforeFrame) beforeFrame(i);
    auto t0 = Clock::now();
    app.host->frames(1);
    auto t1 = Clock::now();
    app.host->drawIfChanged();  // what the window does after a frame
    auto t2 = Clock::now();
    update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
  }
}

// The music game's first instrument finished, touched, and its notes rising for 10 s.
void measureNotes(benchmark::State& state, benchapp::App& app) {
  std::vector<double> update, frame;
  size_t notes = 0;
  for (auto _ : state) {
    app.enter(shell::SceneMainMenu::kName);
    shell::app().progress(shell::GameKey::music).lvl = 1;
    app.enter("views.SceneMusic");
    app.host->advance(1100);
    std::vector<pf::ObjectPtr> pieces;
    collect(app.host->engine().stage(), pieces);
    for (auto& piece : pieces) {
      pf::ObjectPtr slot = app.host->find("slot " + piece->name.substr(6));
      if (!slot || !slot->parent()) continue;
      pf::Point to = slot->parent()->localToContent({slot->x, slot->y});
      pf::Bounds b = piece->contentBounds();
      app.host->drag((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, to.x, to.y, 200);
      app.host->advance(600);
    }
    app.host->advance(2700);
    auto music = std::dynamic_pointer_cast<views::SceneMusic>(app.host->engine().scenes().currentScene());
    if (!music || !music->picture()) continue;
    pf::Bounds b = music->picture()->contentBounds();
    app.host->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    runFrames(app, update, frame, [&](int) { notes = std::max(notes, music->liveNotes().size()); });
  }
  Figures f{"SceneMusic notes rising", notes, percentile(update, 0.5), percentile(update, 0.99),
            percentile(frame, 0.5), percentile(frame, 0.99)};
  state.counters["frame_p99_ms"] = f.frameP99;
  results.push_back(f);
}

void measure(benchmark::State& state, benchapp::App& app, const Game& g, int step, const std::string& name) {
  std::vector<double> update, frame;
  size_t count = 0;
  for (auto _ : state) {
    app.enter(shell::SceneMainMenu::kName);
    shell::app().progress(g.key).lvl = step;
    app.enter(std::string("views.") + g.scene);
    // The pieces rise and glide to their start places, then listen.
    app.host->advance(1100);
    std::vector<pf::ObjectPtr> pieces;
    collect(app.host->engine().stage(), pieces);
    count = pieces.size();
    std::vector<pf::Point> at;
    for (size_t k = 0; k < pieces.size(); ++k) {
      pf::Bounds b = pieces[k]->contentBounds();
      at.push_back({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
      app.host->touch(int(k) + 1, pf::TouchPhase::Began, at[k].x, at[k].y);
    }
    // Small circles, clear of every slot's snap when the fingers lift at the end.
    runFrames(app, update, frame, [&](int i) {
      for (size_t k = 0; k < pieces.size(); ++k) {
        double a = i * 0.1 + double(k);
        app.host->touch(int(k) + 1, pf::TouchPhase::Moved, at[k].x + 12 * std::cos(a), at[k].y + 12 * std::sin(a));
      }
    });
    for (size_t k = 0; k < pieces.size(); ++k) app.host->touch(int(k) + 1, pf::TouchPhase::Ended, at[k].x, at[k].y);
  }
  Figures f{std::string(g.scene) + " " + name, count, percentile(update, 0.5), percentile(update, 0.99),
            percentile(frame, 0.5), percentile(frame, 0.99)};
  state.counters["frame_p99_ms"] = f.frameP99;
  results.push_back(f);
}

}  // namespace

int main(int argc, char** argv) {
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  for (const Game& g : kGames) {
    auto seq = views::loadLevelSequence(g.scene);
    if (!seq) continue;
    // The game's first picture step.
    for (size_t i = 0; i < seq->size(); ++i) {
      if (views::stepKind((*seq)[i]) != views::StepKind::Picture) continue;
      std::string name = (*seq)[i];
      int step = int(i) + 1;
      benchmark::RegisterBenchmark(("picture/" + std::string(g.scene) + "/" + name).c_str(),
                                   [&app, g, step, name](benchmark::State& st) { measure(st, app, g, step, name); })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      break;
    }
  }
  // The shapes game's snowman: three kinds, one piece each; entered at its place, no intro.
  benchmark::RegisterBenchmark("picture/SceneShapes/snowman", [&app](benchmark::State& st) {
    measure(st, app, {shell::GameKey::shapes, "SceneShapes"}, 14, "snowman");
  })->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("picture/SceneMusic/notes", [&app](benchmark::State& st) { measureNotes(st, app); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nPicture steps, software renderer, 1136 x 640 pixels, every piece moving, %d frames:\n", kFrames);
  for (const Figures& f : results)
    std::printf("FIGURE frame %s, %zu pieces or notes moving: update median %.3f ms, p99 %.3f ms; whole frame median "
                "%.2f ms, p99 %.2f ms (target p99 < %.0f ms: %s)\n",
                f.label.c_str(), f.pieces, f.updateMedian, f.updateP99, f.frameMedian, f.frameP99, kFrameTarget,
                f.frameP99 < kFrameTarget ? "met" : "NOT MET");
  return 0;
}
