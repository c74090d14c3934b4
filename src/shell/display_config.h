#pragma once
#include <string>
#include <vector>

namespace shell {

// The content area and picture twins for one class of device. The content is always letter-boxed
// (scaled uniformly to fit, centred) and runs at 60 frames a second.
struct DisplayConfig {
  int row = 5;                          // 1..5, the device class that matched
  double contentWidth = 512;            // landscape
  double contentHeight = 320;
  double twin2xFrom = 2;                // content scale from which "@2x" pictures replace the base ones
  double twin4xFrom = 3;                // and "@4x" ones
  std::vector<std::string> notificationTypes;  // declared for Apple devices; nothing posts any

  static constexpr int kFramesPerSecond = 60;
  static constexpr const char* kScale = "letterBox";
};

// Pixel sizes in the portrait sense (width the short side); the sides are put in that order if they
// come the other way.
DisplayConfig chooseDisplayConfig(const std::string& model, int pixelWidth, int pixelHeight);

}  // namespace shell
