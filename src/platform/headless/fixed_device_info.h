/*
 * Answers questions about the device from values settled once in the constructor, so a getter
 * returns the same for the object's whole life.
 */
#pragma once
#include "platform/device_info.h"
#include "platform/host_config.h"

namespace pf {

// The headless host's device: everything from the config, with fixed defaults so that runs repeat.
class FixedDeviceInfo : public DeviceInfo {
 public:
  // The strings are copied, so the config need not outlive this object.
  explicit FixedDeviceInfo(const HostConfig& config);

  std::string model() const override { return model_; }
  std::string platformName() const override { return platform_; }
  std::string environment() const override { return environment_; }
  bool isApple() const override { return apple_; }
  bool isAndroid() const override { return android_; }
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }
  std::string languagePreference() const override { return language_; }
  int dayOfYear() const override { return day_; }

 private:
  std::string model_, platform_, environment_, language_;
  bool apple_, android_;
  // The constructor keeps width_ no larger than height_ and day_ within 1..366.
  int width_, height_, day_;
};

}  // namespace pf
