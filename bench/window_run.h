#pragma once
// The app in a window in this process, started as the program starts it: the window host, the SDL
// services, the shell. For the benchmarks that run under a display server (Xvfb).
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launch/app_launch.h"
#include "platform/sdl/window_host.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/command_line.h"

namespace benchapp {

// A documents folder of the run's own, removed afterwards, so that the app's saves leave the user's
// record alone.
struct OwnDocuments {
  OwnDocuments() {
    char pattern[] = "/tmp/ll-bench-documents-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
  }
  ~OwnDocuments() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

struct WindowApp {
  // extra: further options of the command line (a documents folder of the run's own).
  explicit WindowApp(const std::string& device, const std::vector<std::string>& extra = {}) {
    // The benchmark script runs the headless ones on SDL's dummy video driver.
    if (const char* v = std::getenv("SDL_VIDEODRIVER"); v && std::string(v) == "dummy") unsetenv("SDL_VIDEODRIVER");
    std::vector<std::string> args{"--device", device, "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    cl = shell::parseCommandLine(args);
    cl.host.resourceDir = shell::defaultResourceDir();
    pf::ScreenSetup setup = shell::screenSetupFor(cl.host);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    host = std::make_unique<pf::WindowHost>(setup, "Little Lantern", setup.pixelWidth, setup.pixelHeight);
    if (!host->ok()) return;
    host->attachServices(pf::makeSdlServices(cl.host));
    shell::launch(cl, 0);
  }
  ~WindowApp() {
    host.reset();
    shell::app().reset();
  }
  bool ok() const { return host && host->ok(); }

  shell::CommandLine cl;
  std::unique_ptr<pf::WindowHost> host;
};

}  // namespace benchapp
