#pragma once
#include <string>

namespace pf {

// What the app may ask about the device it runs on.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  virtual std::string model() const = 0;
  virtual std::string platformName() const = 0;  // "Android", "iPhone OS", "Linux", ...
  virtual std::string environment() const = 0;   // "simulator" or "device"
  bool isSimulator() const { return environment() == "simulator"; }
  virtual bool isApple() const = 0;
  virtual bool isAndroid() const = 0;
  // Screen pixels in the portrait sense: width is the short side.
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // The user's preferred language as the system writes it ("pt-BR", "ja", "en_US"); may be empty.
  virtual std::string languagePreference() const = 0;
  // 1 for the first of January, by the local date.
  virtual int dayOfYear() const = 0;
};

}  // namespace pf
