#include "launch/app_launch.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>

#include "launch/control_audio.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "pieces/tile_test_scene.h"
#include "platform/log.h"
#include "shell/app_state.h"
#include "shell/app_state_json.h"
#include "shell/display_config.h"
#include "shell/font_table.h"
#include "shell/shell_scenes.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "views/views.h"

namespace shell {

pf::ScreenSetup screenSetupFor(const pf::HostConfig& host) {
  DisplayConfig dc = chooseDisplayConfig(host.model, host.pixelWidth, host.pixelHeight);
  pf::ScreenSetup s;
  // Landscape: the long side across.
  s.pixelWidth = std::max(host.pixelWidth, host.pixelHeight);
  s.pixelHeight = std::min(host.pixelWidth, host.pixelHeight);
  s.contentWidth = dc.contentWidth;
  s.contentHeight = dc.contentHeight;
  s.twin2xFrom = dc.twin2xFrom;
  s.twin4xFrom = dc.twin4xFrom;
  s.resources = host.resourceDir;
  return s;
}

void launch(const CommandLine& cl, double clockSeconds) {
  registerAppFonts();
  views::registerGameScenes();
  registerShellScenes();
  pieces::registerTileTestScene();
  double clock = cl.seed ? double(*cl.seed) : clockSeconds;
  startUp({settingsForEdition(cl.edition), [clock] { return clock; }});
  // Only the Japanese face has its glyphs: in Japanese every text takes it, whatever font it names.
  if (app().l10n.lang == "jp") registerJapaneseFonts();
  if (!cl.scene.empty()) {
    if (pf::scenes().hasScene(cl.scene)) pf::scenes().changeScene(cl.scene, pf::Effect::Fade, 200);
    else pf::log("--scene: no scene named " + cl.scene);
  }
}

bool answerControl(pf::HeadlessHost& host, const std::string& cmd, std::istream& args, std::ostream& out) {
  if (cmd != "audio" && cmd != "state") return false;
  // Both take no words, as the protocol's own commands take none beyond those they name.
  if (std::string more; args >> more) out << "error usage: " << cmd << "\n";
  else if (cmd == "audio") answerAudioCommand(host, out);
  else out << appStateJson().dump() << "\n";
  return true;
}

}  // namespace shell
