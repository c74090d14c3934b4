// The window app's own CPU time over wall time, for ten seconds of a screen that stands still (the main
// menu, the parent zone) and of one with a pulsing button (the mid-game overlay), with the renderer the
// app picks, with SDL's software renderer and with OpenGL named by the user; and in the software
// renderer, of each game that waits for the child with a pulsing glow, in the desktop window and on a
// tablet's screen. Runs under a display server: scripts/bench starts it in Xvfb. `bench_idle_cpu WORDS`
// runs only the figures whose labels hold those words.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "shell/game_scene_names.h"
#include "shell/scene_mid_game.h"
#include "shell/scene_parent_zone.h"
#include "window_run.h"

namespace {

constexpr double kSettleS = 6, kMeasureS = 10;

struct Screen {
  const char* name;
  const char* label;
  double target;  // share of one core
  const char* device = "desktop";
} kScreens[] = {{"menu", "still main menu", 0.01},
                {"parent", "still parent zone", 0.01},
                {"overlay", "mid-game overlay (a pulsing button)", 0.2}};

// The games that wait with a pulsing glow, in the software renderer only.
const Screen kWaiting[] = {
    {"letters", "letters game waiting with a pulsing glow, 1280 x 720", 0.05},
    {"numbers", "numbers game waiting with a pulsing glow, 1280 x 720", 0.05},
    {"colors", "colours game waiting with a pulsing glow, 1280 x 720", 0.05},
    {"shapes", "shapes game waiting with a pulsing glow, 1280 x 720", 0.05},
    {"shapes2", "shapes2 game waiting with a pulsing glow, 1280 x 720", 0.05},
    {"letters", "letters game waiting with a pulsing glow, 2048 x 1536", 0.1, "ipad"},
    {"numbers", "numbers game waiting with a pulsing glow, 2048 x 1536", 0.1, "ipad"},
    {"colors", "colours game waiting with a pulsing glow, 2048 x 1536", 0.1, "ipad"},
    {"shapes", "shapes game waiting with a pulsing glow, 2048 x 1536", 0.1, "ipad"},
    {"shapes2", "shapes2 game waiting with a pulsing glow, 2048 x 1536", 0.1, "ipad"},
};

struct Renderer {
  const char* name;
  const char* label;
} kRenderers[] = {{"", "renderer the app picks"},
                  {"software", "software renderer"},
                  // The app leaves OpenGL on a processor rasteriser for the software renderer unless told.
                  {"opengl", "OpenGL named by the user"}};

// The app on the screen, until it is told to end.
int child(const std::string& screen, const std::string& device) {
  benchapp::OwnDocuments documents;
  benchapp::WindowApp app(device, {"--documents", documents.path});
  if (!app.ok()) return 1;
  pf::Engine& e = app.host->engine();
  if (screen == "parent") {
    e.timers().performWithDelay(1500, [] { pf::scenes().changeScene(shell::SceneParentZone::kName, pf::Effect::Fade, 200); });
  } else if (screen == "overlay") {
    std::string game = shell::gameSceneName("tracing");
    e.timers().performWithDelay(1500, [game] { pf::scenes().changeScene(game, pf::Effect::Fade, 200); });
    e.timers().performWithDelay(3000, [] {
      pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false, shell::OverlayParams{[] {}, [] {}});
    });
  } else if (screen != "menu") {
    std::string game = shell::gameSceneName(screen);
    e.timers().performWithDelay(1500, [game] { pf::scenes().changeScene(game, pf::Effect::Fade, 200); });
  }
  return app.host->run(nullptr);
}

// User and system time of the process, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), {});
  auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs the app on the screen with the renderer named (or the one it picks) and prints its share.
void measure(const Screen& s, const Renderer& r) {
  pid_t pid = fork();
  if (pid == 0) {
    if (*r.name) setenv("SDL_RENDER_DRIVER", r.name, 1);
    execl("/proc/self/exe", "/proc/self/exe", "--child", s.name, s.device, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleS));
  auto t0 = std::chrono::steady_clock::now();
  double c0 = cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureS));
  double c1 = cpuSeconds(pid);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (c0 < 0 || c1 < 0) {
    std::printf("FIGURE idle CPU, %s, %s: not measured, the app did not run (target < %.0f %%)\n", s.label, r.label,
                s.target * 100);
    return;
  }
  double share = (c1 - c0) / wall;
  // OpenGL here runs on a processor rasteriser standing in for a GPU: what it costs animating is reported only.
  if (std::strcmp(r.name, "opengl") == 0 && s.target > 0.01) {
    std::printf("FIGURE idle CPU, %s, %s: %.2f %% of one core over %.0f s (no target; OpenGL on a processor "
                "rasteriser, reported)\n", s.label, r.label, share * 100, wall);
    std::fflush(stdout);
    return;
  }
  std::printf("FIGURE idle CPU, %s, %s: %.2f %% of one core over %.0f s (target < %.0f %%: %s)\n", s.label, r.label,
              share * 100, wall, s.target * 100, share < s.target ? "met" : "NOT MET");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argv[3]);
  if (!std::getenv("DISPLAY")) {
    std::printf("FIGURE idle CPU: not measured, no display (scripts/bench runs this under Xvfb) (target < 1 %% still, < "
                "20 %% pulsing)\n");
    return 0;
  }
  auto wanted = [&](const Screen& s, const Renderer& r) {
    const std::string label = std::string(s.label) + ", " + r.label;
    for (int i = 1; i < argc; ++i)
      if (label.find(argv[i]) == std::string::npos) return false;
    return true;
  };
  for (const Renderer& r : kRenderers)
    for (const Screen& s : kScreens)
      if (wanted(s, r)) measure(s, r);
  for (const Screen& s : kWaiting)
    if (wanted(s, kRenderers[1])) measure(s, kRenderers[1]);
  return 0;
}
