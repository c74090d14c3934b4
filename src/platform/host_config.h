#pragma once
#include <optional>
#include <string>

namespace pf {

// What a host knows from its command line. An empty text or a zero size means "not given": the window
// host then asks the system, the headless host takes a fixed default (see services.h).
struct HostConfig {
  std::string resourceDir;   // the packaged resource tree
  std::string documentsDir;  // the user's files

  std::string model;         // device model name, e.g. "iPad4,1"
  std::string platformName;  // "Android", "iPhone OS", "Linux", ...
  std::string environment = "device";  // "simulator" or "device"
  bool isApple = false;
  bool isAndroid = false;
  int pixelWidth = 0, pixelHeight = 0;  // portrait sense: width is the short side

  std::string language;          // a locale such as "pt-BR"
  std::optional<int> dayOfYear;  // 1..366

  // Every advert request is answered with an error, as by a network without adverts to give.
  bool advertErrors = false;
};

}  // namespace pf
