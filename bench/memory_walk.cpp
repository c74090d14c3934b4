// Peak resident memory of a walk through every screen: the app started as the headless program starts
// it, each screen entered and drawn for a second, overlays and the parental gate included, on an Apple
// phone and a wide Android screen.
#include <sys/resource.h>

#include <cstdio>

#include "app_run.h"

namespace {
constexpr double kTargetMb = 150;

void walk(benchapp::App& app) {
  for (const benchapp::Screen& s : benchapp::screens(app)) {
    benchapp::show(app, s);
    for (int i = 0; i < 60; ++i) {
      app.host->frames(1);
      if (i % 10 == 0) app.host->render();
    }
  }
}
}  // namespace

int main() {
  {
    benchapp::App app;  // an Apple phone
    app.until(shell::SceneMainMenu::kName);
    walk(app);
  }
  {
    benchapp::App app(benchapp::commandLine("android-wide"));  // 1920 x 1080 pixels, the more-apps button
    app.until(shell::SceneMainMenu::kName);
    walk(app);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  double mb = double(u.ru_maxrss) / 1024;
  std::printf("FIGURE peak resident memory over a walk through every screen: %.1f MB (target < %.0f MB: %s)\n", mb,
              kTargetMb, mb < kTargetMb ? "met" : "NOT MET");
  return 0;
}
