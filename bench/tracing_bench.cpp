// The tracing game at 1136 x 640 pixels: the point functions (and that they allocate nothing), one
// touch-move event while a stroke is traced (the finger-following step through the real input
// dispatch), and the frame time over a whole level traced by a scripted finger, from the entry to
// the end of the reveal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app_run.h"
#include "views/scene_tracing.h"
#include "views/tracing_levels.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace tr = views::tracing;
constexpr double kFrameTarget = 8.0;

std::vector<std::string> figures;
std::string pointFigure;  // the last run of the point functions, the one with the most calls

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

views::SceneTracing& tracingScene(benchapp::App& app) {
  return dynamic_cast<views::SceneTracing&>(*app.scenes().scene(views::SceneTracing::kName));
}

// Runs frames until a stroke can be traced.
void untilStrokeReady(benchapp::App& app) {
  views::SceneTracing& s = tracingScene(app);
  for (int i = 0; i < 1200; ++i) {
    const auto& ls = s.levelState();
    if (ls.cur_line && *ls.cur_line >= 1) return;
    app.host->frames(1);
  }
}

// The finger a little ahead of the pointer on the current stroke, so that every event moves it.
pf::Point fingerAhead(views::SceneTracing& s, double fraction) {
  const auto& ls = s.levelState();
  const tr::InkLine& line = *ls.lines[*ls.cur_line - 1];
  tr::Vec p = line.point(ls.progress + line.step * fraction);
  return {p.x, p.y};
}

void BM_PointFunctions(benchmark::State& state) {
  tr::TracingStroke s;
  s.type = tr::TracingStroke::Type::Bezier;
  for (int i = 0; i <= 12; ++i) s.pts.push_back({341 + 120 * std::sin(i * 0.5236), 200 - 120 * std::cos(i * 0.5236), {}});
  tr::completeSpline(s, 568, 320, tr::canvasScale(568, 320));
  long before = allocations;
  double d = 0, sum = 0;
  for (auto _ : state) {
    tr::Vec a = tr::splinePoint(s.pts, d);
    tr::Vec b = tr::linePoint(10, 20, 300, 200, d);
    sum += a.x + b.y;
    d = d >= 1.05 ? 0 : d + 0.0137;
    benchmark::DoNotOptimize(sum);
  }
  long allocated = allocations - before;
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("the point functions allocated");
  char line[160];
  std::snprintf(line, sizeof line,
                "FIGURE tracing point functions: %ld allocations over %lld calls (target 0 allocations: %s)", allocated,
                static_cast<long long>(state.iterations()), allocated == 0 ? "met" : "NOT MET");
  pointFigure = line;
}

void BM_TouchMoveWhileTracing(benchmark::State& state, benchapp::App& app) {
  app.enter(views::SceneTracing::kName);
  views::SceneTracing& s = tracingScene(app);
  s.clearLevel();
  s.startLevel("circle");  // the longest spline: 13 points searched from the first
  untilStrokeReady(app);
  pf::Point f = fingerAhead(s, 0.3);
  app.host->touch(1, pf::TouchPhase::Began, f.x, f.y);
  std::vector<double> times;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    if (!s.levelState().cur_line || s.levelState().progress > 0.97) {
      state.PauseTiming();
      app.host->touch(1, pf::TouchPhase::Ended, f.x, f.y);
      s.clearLevel();
      s.startLevel("circle");
      untilStrokeReady(app);
      f = fingerAhead(s, 0.3);
      app.host->touch(1, pf::TouchPhase::Began, f.x, f.y);
      state.ResumeTiming();
    }
    f = fingerAhead(s, 0.3);
    auto t0 = Clock::now();
    app.host->touch(1, pf::TouchPhase::Moved, f.x, f.y);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  app.host->touch(1, pf::TouchPhase::Ended, f.x, f.y);
  char line[200];
  std::snprintf(line, sizeof line,
                "FIGURE tracing touch-move event, pointer following on a 13-point spline: median %.4f ms, p99 %.4f ms "
                "(no target)",
                percentile(times, 0.5), percentile(times, 0.99));
  figures.push_back(line);
}

// A whole level: entry, guides, the finger tracing every stroke (one move a frame), the reveal.
void BM_FramesOfALevel(benchmark::State& state, benchapp::App& app) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> frame, tracing, reveal;
  for (auto _ : state) {
    app.enter(shell::SceneMainMenu::kName);
    shell::app().progress(shell::GameKey::tracing).lvl = 14;  // "circle"
    app.scenes().changeScene(views::SceneTracing::kName, pf::Effect::Fade, 200);
    views::SceneTracing& s = tracingScene(app);
    bool down = false;
    pf::Point f{0, 0};
    for (int i = 0; i < 60 * 30 && shell::app().progress(shell::GameKey::tracing).lvl == 14; ++i) {
      auto t0 = Clock::now();
      const auto& ls = s.levelState();
      if (ls.cur_line && *ls.cur_line >= 1) {
        f = fingerAhead(s, 0.5);
        app.host->touch(1, down ? pf::TouchPhase::Moved : pf::TouchPhase::Began, f.x, f.y);
        down = true;
      } else if (down) {
        app.host->touch(1, pf::TouchPhase::Ended, f.x, f.y);
        down = false;
      }
      const bool wasTracing = ls.cur_line && *ls.cur_line >= 1;
      const bool inReveal = !ls.cur_line && ls.next_line > static_cast<int>(ls.lines.size()) && !ls.lines.empty();
      app.host->frames(1);
      app.host->drawIfChanged();  // what the window does after a frame
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      frame.push_back(ms);
      if (wasTracing) tracing.push_back(ms);
      if (inReveal) reveal.push_back(ms);
    }
  }
  double median = percentile(frame, 0.5), p99 = percentile(frame, 0.99);
  state.counters["frame_p99_ms"] = p99;
  char line[260];
  std::snprintf(line, sizeof line,
                "FIGURE frame tracing game, a level traced (%zu frames): median %.2f ms, p99 %.2f ms (target p99 < %.0f ms: %s)",
                frame.size(), median, p99, kFrameTarget, p99 < kFrameTarget ? "met" : "NOT MET");
  figures.push_back(line);
  // The same frames by phase: the finger tracing, and the reveal (its burst of 100 turning stars).
  for (auto [what, v] : {std::pair{"while a stroke is traced", &tracing}, std::pair{"during the reveal", &reveal}}) {
    if (v->empty()) continue;
    std::snprintf(line, sizeof line, "FIGURE frame tracing game, %s (%zu frames): median %.2f ms, p99 %.2f ms (no target)",
                  what, v->size(), percentile(*v, 0.5), percentile(*v, 0.99));
    figures.push_back(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  benchmark::RegisterBenchmark("tracing/point functions", BM_PointFunctions);
  benchmark::RegisterBenchmark("tracing/touch-move event", [&app](benchmark::State& st) { BM_TouchMoveWhileTracing(st, app); })
      ->Iterations(3000)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("tracing/frames of a level", [&app](benchmark::State& st) { BM_FramesOfALevel(st, app); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%s\n", pointFigure.c_str());
  for (const auto& f : figures) std::printf("%s\n", f.c_str());
  return 0;
}
