// Frame time per screen in the software renderer at 1136 x 640 pixels: the update step (scene
// requests, services, timers, transitions, per-frame listeners) and the whole frame (update and
// drawing), median and 99th percentile over ten seconds from the screen's entry on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app_run.h"

namespace {

constexpr int kFrames = 600;
constexpr double kUpdateTarget = 1.0, kFrameTarget = 8.0;

struct Figures {
  std::string label;
  double updateMedian, updateP99, frameMedian, frameP99;
};
std::vector<Figures> results;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void measure(benchmark::State& state, benchapp::App& app, const benchapp::Screen& s) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> update, frame;
  for (auto _ : state) {
    app.enter(benchapp::screens(app).front().scene);
    // The entry counts: its request, its fade and whatever the screen starts on the way in.
    if (s.overlay) benchapp::show(app, {s.label, s.scene, false});
    update.clear();
    frame.clear();
    if (s.overlay)
      app.scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false,
                               shell::OverlayParams{[] {}, [] {}});
    else
      app.scenes().changeScene(s.scene, pf::Effect::Fade, 200);
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = Clock::now();
      app.host->frames(1);
      auto t1 = Clock::now();
      app.host->render();
      auto t2 = Clock::now();
      update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
  }
  Figures f{s.label, percentile(update, 0.5), percentile(update, 0.99), percentile(frame, 0.5), percentile(frame, 0.99)};
  state.counters["update_p99_ms"] = f.updateP99;
  state.counters["frame_p99_ms"] = f.frameP99;
  results.push_back(f);
}

}  // namespace

int main(int argc, char** argv) {
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  for (const benchapp::Screen& s : benchapp::screens(app))
    benchmark::RegisterBenchmark(("frames/" + s.label).c_str(), [&app, s](benchmark::State& st) { measure(st, app, s); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nFrame time, software renderer, 1136 x 640 pixels, %d frames from each entry:\n", kFrames);
  bool allMet = true;
  for (const Figures& f : results) {
    bool met = f.updateP99 < kUpdateTarget && f.frameP99 < kFrameTarget;
    allMet = allMet && met;
    std::printf("FIGURE frame %-32s update median %.3f ms, p99 %.3f ms (target < %.0f ms: %s); "
                "whole frame median %.2f ms, p99 %.2f ms (target < %.0f ms: %s)\n",
                f.label.c_str(), f.updateMedian, f.updateP99, kUpdateTarget, f.updateP99 < kUpdateTarget ? "met" : "NOT MET",
                f.frameMedian, f.frameP99, kFrameTarget, f.frameP99 < kFrameTarget ? "met" : "NOT MET");
  }
  return 0;
}
