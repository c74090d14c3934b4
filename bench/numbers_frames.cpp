// Frame time of the numbers game in the software renderer at 1136 x 640 pixels, where it works
// hardest: the presentation of nine as it slides and its apples fade in, and the tree of nine with
// every apple falling at once (nine value tweens, the count numerals growing and fading). Median and
// 99th percentile of the update step and of the whole frame, by the wall clock and in the thread's
// CPU time, over the first second of the count and the second of the fall, for ten rounds, each
// reached by playing number nine as a child does; and over every frame of those rounds, drawn as the
// window draws them, so that each screen's first draw counts.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app_run.h"
#include "pieces/matching_tile.h"
#include "pieces/number.h"
#include "pieces/tree.h"
#include "platform/display_object.h"
#include "shell/app_state.h"
#include "views/scene_numbers.h"

namespace {

constexpr int kRounds = 10, kMeasuredFrames = 60;
constexpr double kUpdateTarget = 1.0, kFrameTarget = 8.0;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

template <class T>
std::shared_ptr<T> findLive(const pf::ObjectPtr& root, const std::function<bool(const T&)>& pick) {
  if (auto t = std::dynamic_pointer_cast<T>(root); t && !t->removed() && pick(*t)) return t;
  if (auto g = std::dynamic_pointer_cast<pf::Group>(root))
    for (const auto& c : g->children())
      if (auto found = findLive<T>(c, pick)) return found;
  return nullptr;
}

// Frames measured one by one: the update step and the whole frame by the wall clock, and the whole
// frame in the thread's own CPU time, which a busy machine does not inflate.
struct Samples {
  std::vector<double> update, frame, cpu;

  static double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
  }
  // One frame as the window runs it: the update, then the draw if anything changed.
  void measureOne(benchapp::App& app) {
    using Clock = std::chrono::steady_clock;
    double c0 = cpuMs();
    auto t0 = Clock::now();
    app.host->frames(1);
    auto t1 = Clock::now();
    app.host->drawIfChanged();
    auto t2 = Clock::now();
    cpu.push_back(cpuMs() - c0);
    update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
  }
  void measure(benchapp::App& app, int frames, Samples& all) {
    for (int i = 0; i < frames; ++i) {
      measureOne(app);
      all.update.push_back(update.back());
      all.frame.push_back(frame.back());
      all.cpu.push_back(cpu.back());
    }
  }
  void report(const char* label) const {
    double up99 = percentile(update, 0.99), fr99 = percentile(frame, 0.99);
    std::printf("FIGURE update step, %s: median %.3f ms, p99 %.3f ms (target p99 < %.0f ms: %s)\n", label,
                percentile(update, 0.5), up99, kUpdateTarget, up99 < kUpdateTarget ? "met" : "NOT MET");
    std::printf("FIGURE frame %s: median %.2f ms, p99 %.2f ms (target p99 < %.0f ms: %s)\n", label,
                percentile(frame, 0.5), fr99, kFrameTarget, fr99 < kFrameTarget ? "met" : "NOT MET");
    std::printf("FIGURE frame %s, in the thread's CPU time: median %.2f ms, p99 %.2f ms (no target)\n", label,
                percentile(cpu, 0.5), percentile(cpu, 0.99));
  }
};

// Runs and draws frames until the condition holds (at most a minute of the game's time), each measured
// into `all`: a screen's first draw falls wherever the app would draw it.
bool runUntil(benchapp::App& app, Samples& all, const std::function<bool()>& condition) {
  for (int i = 0; i < 3600; ++i) {
    if (condition()) return true;
    all.measureOne(app);
  }
  return condition();
}

// Plays number 9: measures the first second of its count, then goes on to its tree and lifts a finger
// over every apple in one moment, and measures the fall.
bool playNine(benchapp::App& app, Samples& counting, Samples& falling, Samples& all) {
  auto stage = app.host->engine().stage();
  shell::app().progress(shell::GameKey::numbers).lvl = 9;
  app.enter(views::SceneNumbers::kName);
  std::shared_ptr<pieces::Number> number;
  if (!runUntil(app, all, [&] {
        number = findLive<pieces::Number>(stage, [](const pieces::Number& n) {
          return n.stage() == pieces::Number::Stage::Waiting;
        });
        return bool(number);
      }))
    return false;
  app.host->tap(20, 20, 20);
  counting.measure(app, kMeasuredFrames, all);
  std::shared_ptr<pieces::MatchingTile> tile;
  if (!runUntil(app, all, [&] {
        tile = findLive<pieces::MatchingTile>(stage, [](const pieces::MatchingTile& t) {
          return t.alpha >= 1 && t.leftHalf()->hasTouchListener() &&
                 pf::transitions().countFor(t.leftHalf().get()) == 0;
        });
        return bool(tile);
      }))
    return false;
  pf::Point l = tile->leftHalf()->localToContent({0, 0}), r = tile->rightHalf()->localToContent({0, 0});
  app.host->drag(l.x, l.y, r.x - 125 * tile->scale(), r.y, 300);
  std::shared_ptr<pieces::Tree> tree;
  if (!runUntil(app, all, [&] {
        tree = findLive<pieces::Tree>(stage, [](const pieces::Tree& t) {
          return t.alpha >= 1 && t.apples().front().picture->hasTouchListener();
        });
        return bool(tree);
      }))
    return false;
  int finger = 1;
  for (const auto& a : tree->apples()) {
    pf::Point p = a.picture->localToContent({0, 0});
    app.host->touch(finger, pf::TouchPhase::Began, p.x, p.y);
    app.host->touch(finger, pf::TouchPhase::Ended, p.x, p.y);
    ++finger;
  }
  if (tree->count() != 9) return false;
  falling.measure(app, kMeasuredFrames, all);
  return true;
}

}  // namespace

int main() {
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  Samples counting, falling, all;
  for (int round = 0; round < kRounds; ++round) {
    if (!playNine(app, counting, falling, all)) {
      std::printf("number nine could not be played through\n");
      return 1;
    }
    app.enter(shell::SceneMainMenu::kName);
  }
  counting.report("numbers presentation counting");
  falling.report("numbers tree, nine apples falling");
  all.report("numbers game, every frame of playing nine, first draws included");
  return 0;
}
