#pragma once
#include <iosfwd>
#include <string>

#include "platform/host.h"
#include "platform/host_config.h"
#include "shell/command_line.h"

namespace pf {
class HeadlessHost;
}

namespace shell {

// The content area and picture twins for the device the host emulates.
pf::ScreenSetup screenSetupFor(const pf::HostConfig& host);
// Registers the app's fonts and scenes and starts the app in the current engine.
void launch(const CommandLine& cl, double clockSeconds);
// Commands of the control protocol that belong to the app ("audio").
bool answerControl(pf::HeadlessHost& host, const std::string& cmd, std::istream& args, std::ostream& out);

}  // namespace shell
