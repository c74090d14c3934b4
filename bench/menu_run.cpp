// A fixed headless run of the main menu: start-up, then 600 frames (ten seconds) at 1136 x 640 pixels
// in which a finger swipes the shelf one way and back every two and a half seconds.
// Under callgrind (scripts/bench runs it so) only the 600 frames are counted: the repeatable figure to
// compare commits by. "update" counts the update steps alone; "frame" counts the frames with their
// drawing in the software renderer, which takes far longer to run.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

#include "app_run.h"

int main(int argc, char** argv) {
  bool drawnCounts = argc > 1 && std::strcmp(argv[1], "frame") == 0;
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  app.host->render();  // the pictures are loaded before the count starts
  const pf::Display& d = app.host->engine().display();
  double y = d.contentHeight() - 60, right = d.contentWidth() * 0.8, left = d.contentWidth() * 0.2;
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < 600; ++i) {
    CALLGRIND_START_INSTRUMENTATION;
    int phase = i % 150;
    bool leftward = (i / 150) % 2 == 0;
    double from = leftward ? right : left, to = leftward ? left : right;
    if (phase == 10) app.host->touch(1, pf::TouchPhase::Began, from, y);
    if (phase > 10 && phase <= 40) app.host->touch(1, pf::TouchPhase::Moved, from + (to - from) * (phase - 10) / 30, y);
    if (phase == 40) app.host->touch(1, pf::TouchPhase::Ended, to, y);
    app.host->frames(1);
    if (!drawnCounts) CALLGRIND_STOP_INSTRUMENTATION;
    app.host->render();
    if (drawnCounts) CALLGRIND_STOP_INSTRUMENTATION;
  }
  CALLGRIND_DUMP_STATS_AT("600 menu frames");
  std::printf("600 menu frames run\n");
  return 0;
}
