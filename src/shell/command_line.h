#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/host_config.h"

namespace shell {

// The program's options. Tests and tools outside drive the program through them: keep them stable.
struct CommandLine {
  pf::HostConfig host;           // device facts, folders, language
  std::string device = "desktop";
  std::optional<std::string> edition;  // "ADS" or "FULL"
  std::optional<unsigned> seed;
  bool headless = false;
  bool control = false;
  int frames = 0;
  std::string shot;
  std::string scene;  // a scene to open after start-up (the tile test scene, for trying things by hand)
  bool help = false;
  std::string error;  // set when the options cannot be understood
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage();
// The resource tree when none is given: $LL_RESOURCES, else "res" beside the program.
std::string defaultResourceDir();
// The device classes the window host offers by name.
bool applyDevicePreset(const std::string& name, pf::HostConfig& host);

}  // namespace shell
