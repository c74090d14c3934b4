#pragma once
#include <functional>
#include <string>

namespace pf {

// One console line. Goes to standard error and to the sink a host installs (the headless host records them).
void log(const std::string& line);

using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace pf
