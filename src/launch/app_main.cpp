/*
 * Turns the command line into a running app and an exit code. Help and a bad command line end
 * before any host exists. Otherwise one screen setup feeds either a headless host or a window, and
 * both paths keep the same order: host, services, then shell::launch, which needs the host's
 * engine in place.
 */
#include "launch/app_main.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <iostream>

#include "platform/headless/control.h"
#include "platform/headless/headless_host.h"
#include "platform/sdl/window_host.h"
#include "platform/text_input.h"
#include "launch/app_launch.h"
#include "shell/command_line.h"

namespace {

// The largest window of the device's landscape shape that fits a desktop screen.
void windowSize(int pixelsAcross, int pixelsDown, int& w, int& h) {
  // The 1.0 keeps small screens from being enlarged. For 2560 x 1440 the factors are 0.5 and about
  // 0.56; the smaller wins and gives 1280 x 720.
  double k = std::min({1.0, 1280.0 / pixelsAcross, 800.0 / pixelsDown});
  // Truncation could reach 0 for a very flat shape: 10000 x 4 scales to 1280 x 0.512, and the
  // height becomes 1.
  w = std::max(1, int(pixelsAcross * k));
  h = std::max(1, int(pixelsDown * k));
}

}  // namespace

int appMain(int argc, char** argv) {
  shell::CommandLine cl = shell::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (cl.help) {
    std::cout << shell::usage();
    return 0;
  }
  if (!cl.error.empty()) {
    std::cerr << cl.error << "\n" << shell::usage();
    return 2;
  }
  // Has to precede screenSetupFor, which copies the folder into the setup.
  if (cl.host.resourceDir.empty()) cl.host.resourceDir = shell::defaultResourceDir();
  pf::ScreenSetup setup = shell::screenSetupFor(cl.host);
  // The clock seeds the generator at start-up; hosts are the only code that reads it.
  double clockSeconds = double(std::time(nullptr));

  if (cl.headless) {
    pf::HeadlessHost host(setup);
    host.attachServices(pf::makeRecordingServices(cl.host));
    shell::launch(cl, clockSeconds);
    if (cl.control) {
      return pf::runControl(host, std::cin, std::cout, [&](const std::string& cmd, std::istream& args, std::ostream& out) {
        return shell::answerControl(host, cmd, args, out);
      });
    }
    // At least one frame is run before a screenshot, even for a count of 0 or less.
    host.frames(std::max(1, cl.frames));
    if (!cl.shot.empty() && !host.screenshot(cl.shot)) {
      std::cerr << "cannot write " << cl.shot << "\n";
      return 1;
    }
    return 0;
  }

  // SDL reads this hint when a texture is created, so it is set before the window host exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int w = 0, h = 0;
  windowSize(setup.pixelWidth, setup.pixelHeight, w, h);
  pf::WindowHost host(setup, "Little Lantern", w, h);
  // Asked before ok() so that a missing display gets its own advice.
  if (host.noDisplay()) {
    std::cerr << "littlelantern: no display to open a window on; run it headless instead, e.g. "
                 "--headless --control (or --headless --frames N --shot FILE)\n";
    return 1;
  }
  if (!host.ok()) return 1;
  host.attachServices(pf::makeSdlServices(cl.host));
  host.onTextInput = [](const std::string& s) { pf::textInput().typeText(s); };
  host.onEditKey = [](const std::string& k) { return pf::textInput().pressKey(k); };
  pf::textInput().setHooks([] { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); });
  shell::launch(cl, clockSeconds);
  int rc = host.run([&] { return host.services().native->quitRequested(); });
  return rc;
}
