// Peak resident memory of the app in a window, with the renderer it picks, after opening every screen
// and all ten games, each drawn and presented for a second: at 1280 x 720 (the desktop window) and at
// 2048 x 1536 (an Apple tablet). Each size runs in a process of its own, on the window host's held clock
// so that every run draws the same frames. Runs under a display server: scripts/bench starts it in Xvfb.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_run.h"
#include "window_run.h"

namespace {

struct Size {
  const char* device;
  const char* label;
  double targetMb;
} kSizes[] = {{"desktop", "1280 x 720", 110}, {"ipad", "2048 x 1536", 150}};

constexpr double kShownMs = 1000;

bool up(pf::SceneManager& scenes, const std::string& scene, const std::string& overlay) {
  return scenes.currentSceneName() == scene && scenes.overlayName() == overlay && !scenes.busy();
}

// Frames until the screen is up, at most ten seconds.
bool waitUntilUp(pf::WindowHost& host, const std::string& scene, const std::string& overlay) {
  pf::SceneManager& scenes = host.engine().scenes();
  for (int i = 0; i < 600 && !up(scenes, scene, overlay); ++i) host.advance(pf::Engine::kFrameMs);
  return up(scenes, scene, overlay);
}

// The walk; the number of screens that did not come up.
int walk(pf::WindowHost& host) {
  pf::SceneManager& scenes = host.engine().scenes();
  int failed = waitUntilUp(host, shell::SceneMainMenu::kName, "") ? 0 : 1;
  for (const benchapp::Screen& s : benchapp::screens(scenes)) {
    if (s.overlay.empty()) {
      scenes.changeScene(s.scene, pf::Effect::Fade, 200, s.params);
    } else {
      scenes.changeScene(s.scene, pf::Effect::Fade, 200);
      waitUntilUp(host, s.scene, "");
      benchapp::openOverlay(scenes, s);
    }
    if (!waitUntilUp(host, s.scene, s.overlay)) {
      std::fprintf(stderr, "%s did not come up\n", s.label.c_str());
      ++failed;
    }
    host.advance(kShownMs);
  }
  return failed;
}

int child(const std::string& device) {
  benchapp::OwnDocuments documents;
  benchapp::WindowApp app(device, {"--documents", documents.path});
  return app.ok() ? walk(*app.host) : 100;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return child(argv[2]);
  if (!std::getenv("DISPLAY")) {
    std::printf("FIGURE peak resident memory in a window: not measured, no display (scripts/bench runs this under "
                "Xvfb) (target < 110 MB at 1280 x 720, < 150 MB at 2048 x 1536)\n");
    return 0;
  }
  for (const Size& size : kSizes) {
    pid_t pid = fork();
    if (pid == 0) {
      execl("/proc/self/exe", "/proc/self/exe", "--child", size.device, static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    int status = 0;
    rusage u{};
    if (pid < 0 || wait4(pid, &status, 0, &u) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("FIGURE peak resident memory in a window after every screen, %s: not measured, the walk failed "
                  "(target < %.0f MB)\n",
                  size.label, size.targetMb);
      continue;
    }
    double mb = double(u.ru_maxrss) / 1024;
    std::printf("FIGURE peak resident memory in a window after every screen, %s: %.1f MB (target < %.0f MB: %s)\n",
                size.label, mb, size.targetMb, mb < size.targetMb ? "met" : "NOT MET");
    std::fflush(stdout);
  }
  return 0;
}
