#pragma once
#include "platform/device_info.h"
#include "platform/host_config.h"

namespace pf {

// The window host's device: the config where it says something, else what SDL and the clock say.
class SdlDeviceInfo : public DeviceInfo {
 public:
  explicit SdlDeviceInfo(const HostConfig& config) : config_(config) {}

  std::string model() const override;
  std::string platformName() const override;
  std::string environment() const override;
  bool isApple() const override { return config_.isApple; }
  bool isAndroid() const override { return config_.isAndroid; }
  int pixelWidth() const override;
  int pixelHeight() const override;
  std::string languagePreference() const override;
  int dayOfYear() const override;

 private:
  // The screen in the portrait sense: from the config, else the desktop's mode.
  void screen(int& w, int& h) const;
  HostConfig config_;
};

}  // namespace pf
