/*
 * Settles the device's values from the config, with a default for each string left empty.
 */
#include "platform/headless/fixed_device_info.h"

#include <algorithm>

namespace pf {

FixedDeviceInfo::FixedDeviceInfo(const HostConfig& c)
    : model_(c.model.empty() ? "Desktop" : c.model),
      platform_(c.platformName.empty() ? "Linux" : c.platformName),
      environment_(c.environment.empty() ? "device" : c.environment),
      language_(c.language.empty() ? "en" : c.language),
      apple_(c.isApple),
      android_(c.isAndroid),
      width_(320),
      height_(480),
      day_(std::clamp(c.dayOfYear.value_or(1), 1, 366)) {
  // Stored with the shorter side as width: 800x600 becomes 600x800. Unless both sizes are
  // positive, 320x480 stays.
  if (c.pixelWidth > 0 && c.pixelHeight > 0) {
    width_ = std::min(c.pixelWidth, c.pixelHeight);
    height_ = std::max(c.pixelWidth, c.pixelHeight);
  }
}

}  // namespace pf
