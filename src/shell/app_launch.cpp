/*
 * Turns the host's settings into a screen setup and starts the demo scene with a seeded random
 * generator.
 */
#include "shell/app_launch.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/random.h"
#include "shell/scene_demo.h"

namespace shell {

pf::ScreenSetup screenSetupFor(const pf::HostConfig& host) {
  pf::ScreenSetup s;
  // Landscape: the long side across.
  s.pixelWidth = std::max(host.pixelWidth, host.pixelHeight);
  // A portrait host of 1080 by 1920 becomes 1920 by 1080.
  s.pixelHeight = std::min(host.pixelWidth, host.pixelHeight);
  s.contentWidth = 570;
  s.contentHeight = 320;
  s.resources = host.resourceDir;
  return s;
}

void launch(const CommandLine& cl, double clockSeconds) {
  // A given seed makes the random sequence repeatable; otherwise the clock, cut to whole seconds,
  // supplies it.
  pf::random().seed(cl.seed ? *cl.seed : unsigned(clockSeconds));
  registerDemoScene();
  pf::scenes().changeScene(kDemoScene, pf::Effect::Fade, 500);
}

bool answerControl(pf::HeadlessHost& host, const std::string& cmd, std::istream& args, std::ostream& out) {
  return false;
}

}  // namespace shell
