// Frame time per screen in the software renderer at three screen sizes: the update step (scene
// requests, services, timers, transitions, per-frame listeners) and the whole frame (update, then what
// the window does: drawing what changed and presenting it), median and 99th percentile over ten
// seconds from the request to enter the screen. Beside them, how many of those frames changed the
// screen, that is, how many the window would present.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_run.h"
#include "platform/display_object.h"

namespace {

constexpr int kFrames = 600;
constexpr double kUpdateTarget = 1.0;

// 1136 x 640 draws the "@2x" twins one to one, 1280 x 720 at 1.125 times, 2048 x 1536 the "@4x" twins
// at 0.9 times.
struct Size {
  const char* device;
  const char* label;
  const char* name;
  double frameTarget;
} kSizes[] = {{"iphone5", "1136x640", "1136 x 640", 8.0},
              {"desktop", "1280x720", "1280 x 720", 8.0},
              {"ipad", "2048x1536", "2048 x 1536", 16.7}};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

uint64_t drawnState(benchapp::App& app) {
  pf::StateHash h;
  app.host->engine().stage()->addDrawnState(h);
  return h.value();
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

// bench_scene_frames [SIZE [SCREEN]]: only the sizes and screens whose labels hold these words.
// LL_BENCH_WORST=1 also lists each screen's ten slowest frames and how each was drawn.
int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  std::string onlySize = argc > 1 ? argv[1] : "", onlyScreen = argc > 2 ? argv[2] : "";
  int missed = 0;
  double worstUpdate = -1;
  std::string worstUpdateAt;
  for (const Size& size : kSizes) {
    if (std::string(size.label).find(onlySize) == std::string::npos) continue;
    benchapp::App app(benchapp::commandLine(size.device));
    app.until(shell::SceneMainMenu::kName);
    for (const benchapp::Screen& s : benchapp::screens(app)) {
      if (s.label.find(onlyScreen) == std::string::npos) continue;
      // The screen the request leaves has been on show, its entry drawn, as it is when a child taps:
      // the menu, or the scene an overlay opens over.
      const std::string from = s.overlay.empty() ? std::string(shell::SceneMainMenu::kName) : s.scene;
      app.scenes().changeScene(from, pf::Effect::Fade, 200, s.overlay.empty() ? std::any() : s.params);
      auto shownFrame = [&] {
        app.host->frames(1);
        app.host->drawIfChanged();
      };
      for (int k = 0; k < 600 && (app.scenes().currentSceneName() != from || app.scenes().busy()); ++k) shownFrame();
      for (int k = 0; k < 30; ++k) shownFrame();
      // The entry counts: its request, its fade and whatever the screen starts on the way in.
      if (s.overlay.empty()) benchapp::request(app, s);
      else benchapp::openOverlay(app, s);
      std::vector<double> update, frame;
      int changed = 0;
      std::vector<std::string> plans;
      uint64_t shown = drawnState(app);
      for (int i = 0; i < kFrames; ++i) {
        auto t0 = Clock::now();
        app.host->frames(1);
        auto t1 = Clock::now();
        app.host->drawIfChanged();
        auto t2 = Clock::now();
        update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        uint64_t now = drawnState(app);
        changed += now != shown;
        shown = now;
        if (std::getenv("LL_BENCH_WORST")) {
          const pf::DrawPlan& pl = app.host->lastPlan();
          double area = 0;
          for (auto& r : pl.rects) area += double(r.w) * r.h;
          plans.push_back(std::to_string(i) + " " + std::to_string(frame.back()) + " upd=" + std::to_string(update.back()) + (pl.full ? " full" : " part") +
                          " rects=" + std::to_string(pl.rects.size()) + " area=" + std::to_string(int(area)) +
                          " split=" + std::to_string(pl.split) + " bd=" + std::to_string(int(pl.backdrop)) +
                          " layer=" + std::to_string(int(pl.layer)));
        }
      }
      if (std::getenv("LL_BENCH_WORST")) {
        std::vector<int> idx(frame.size());
        for (size_t k = 0; k < idx.size(); ++k) idx[k] = int(k);
        std::sort(idx.begin(), idx.end(), [&](int a, int b) { return frame[a] > frame[b]; });
        for (int k = 0; k < 10; ++k) std::printf("  worst %s\n", plans[idx[k]].c_str());
      }
      double uMed = percentile(update, 0.5), uP99 = percentile(update, 0.99);
      double fMed = percentile(frame, 0.5), fP99 = percentile(frame, 0.99);
      bool fMet = fP99 < size.frameTarget;
      missed += !fMet;
      if (uP99 > worstUpdate) {
        worstUpdate = uP99;
        worstUpdateAt = s.label + ", " + size.name;
      }
      std::printf("update %s, %s: median %.3f ms, p99 %.3f ms\n", s.label.c_str(), size.name, uMed, uP99);
      std::printf("FIGURE frame %s, %s: median %.2f ms, p99 %.2f ms; %d of %d frames change the screen (target p99 < "
                  "%.1f ms: %s)\n",
                  s.label.c_str(), size.name, fMed, fP99, changed, kFrames, size.frameTarget, verdict(fMet));
      std::fflush(stdout);
    }
  }
  if (!worstUpdateAt.empty()) {
    bool met = worstUpdate < kUpdateTarget;
    missed += !met;
    std::printf("FIGURE update step, the highest p99 of every screen at every size: %.3f ms (%s) (target p99 < %.0f "
                "ms: %s)\n",
                worstUpdate, worstUpdateAt.c_str(), kUpdateTarget, verdict(met));
  }
  std::printf("%d frame targets not met\n", missed);
  return 0;
}
