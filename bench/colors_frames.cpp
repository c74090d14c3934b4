// Frame time of the colours game in the software renderer at 1136 x 640 pixels while a splash and its
// glow pulse: yellow's (the largest drawn) and blue's (the largest pictures), median and 99th
// percentile over ten seconds from the scene's entry on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app_run.h"
#include "views/scene_colors.h"

namespace {

constexpr int kFrames = 600;
constexpr double kFrameTarget = 8.0;

struct Figures {
  std::string label;
  double median, p99;
};
std::vector<Figures> results;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void measure(benchmark::State& state, benchapp::App& app, const std::string& colour) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> frame;
  for (auto _ : state) {
    app.enter(shell::SceneMainMenu::kName);
    shell::app().progress(shell::GameKey::colors).lvl = colour;
    frame.clear();
    app.scenes().changeScene(views::SceneColors::kName, pf::Effect::Fade, 200);
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = Clock::now();
      app.host->frames(1);
      app.host->drawIfChanged();  // what the window does after a frame
      frame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  Figures f{colour + " splash and glow pulsing", percentile(frame, 0.5), percentile(frame, 0.99)};
  state.counters["frame_p99_ms"] = f.p99;
  results.push_back(f);
}

}  // namespace

int main(int argc, char** argv) {
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  for (const char* colour : {"yellow", "blue"})
    benchmark::RegisterBenchmark((std::string("colors/") + colour).c_str(),
                                 [&app, colour](benchmark::State& st) { measure(st, app, colour); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nColours game, software renderer, 1136 x 640 pixels, %d frames from the entry:\n", kFrames);
  for (const Figures& f : results)
    std::printf("FIGURE frame colours game, %s: median %.2f ms, p99 %.2f ms (target p99 < %.0f ms: %s)\n",
                f.label.c_str(), f.median, f.p99, kFrameTarget, f.p99 < kFrameTarget ? "met" : "NOT MET");
  return 0;
}
