// Frame time of a picture step of each picture game in the software renderer at 1136 x 640 pixels,
// with every piece of the picture held by its own finger and moving each frame: the update step and
// the whole frame (update and drawing), median and 99th percentile over 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app_run.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"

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

void measure(benchmark::State& state, benchapp::App& app, const Game& g, int step, const std::string& name) {
  using Clock = std::chrono::steady_clock;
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
    update.clear();
    frame.clear();
    for (int i = 0; i < kFrames; ++i) {
      // Small circles, clear of every slot's snap when the fingers lift at the end.
      for (size_t k = 0; k < pieces.size(); ++k) {
        double a = i * 0.1 + double(k);
        app.host->touch(int(k) + 1, pf::TouchPhase::Moved, at[k].x + 12 * std::cos(a), at[k].y + 12 * std::sin(a));
      }
      auto t0 = Clock::now();
      app.host->frames(1);
      auto t1 = Clock::now();
      app.host->render();
      auto t2 = Clock::now();
      update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nPicture steps, software renderer, 1136 x 640 pixels, every piece moving, %d frames:\n", kFrames);
  for (const Figures& f : results)
    std::printf("FIGURE frame %-28s %zu pieces moving: update median %.3f ms, p99 %.3f ms; whole frame median "
                "%.2f ms, p99 %.2f ms (target < %.0f ms: %s)\n",
                f.label.c_str(), f.pieces, f.updateMedian, f.updateP99, f.frameMedian, f.frameP99, kFrameTarget,
                f.frameP99 < kFrameTarget ? "met" : "NOT MET");
  return 0;
}
