#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/advert_service.h"
#include "platform/audio_service.h"
#include "platform/device_info.h"
#include "platform/file_system.h"
#include "platform/native_services.h"

namespace pf {

// Backends that do nothing, for whatever a host did not give: code reaches every service the same way
// and never asks whether one is there.

// Loads no clip (an empty handle) and plays nothing; every channel is silent.
class NullAudioService : public AudioService {
 public:
  int reserveChannels(int n) override { return 0; }
  Clip loadClip(const std::string&) override { return nullptr; }
  Clip loadStream(const std::string&) override { return nullptr; }
  int play(const Clip&, const PlayOptions& = {}) override { return 0; }
  void stop(int) override {}
  void pause(int) override {}
  void resume(int) override {}
  bool isActive(int) override { return false; }
  void setVolume(int, double) override {}
  double volume(int) const override { return 1; }
  void free(const Clip&) override {}
  double durationMs(const Clip&) const override { return 0; }
};

// A device of no kind: no model, neither Apple nor Android, no language, the first day of the year.
class NullDeviceInfo : public DeviceInfo {
 public:
  std::string model() const override { return ""; }
  std::string platformName() const override { return ""; }
  std::string environment() const override { return "device"; }
  bool isApple() const override { return false; }
  bool isAndroid() const override { return false; }
  int pixelWidth() const override { return 0; }
  int pixelHeight() const override { return 0; }
  std::string languagePreference() const override { return ""; }
  int dayOfYear() const override { return 1; }
};

class NullNativeServices : public NativeServices {
 public:
  void openUrl(const std::string&) override {}
  void showRatePopup(const std::string&, const std::vector<std::string>&) override {}
  void hideStatusBar() override {}
  void disableIdleTimer() override {}
};

// Initialises nothing and never answers.
class NullAdvertService : public AdvertService {
 public:
  void init(const std::string&, const std::string&, AdvertListener) override {}
  void setCurrent(const std::string&) override {}
  void show(const std::string&, double, double, const std::string&) override {}
  void hide() override {}
};

}  // namespace pf
