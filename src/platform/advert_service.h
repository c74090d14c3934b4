#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/service.h"

namespace pf {

// A network's answer to a request.
struct AdvertEvent {
  std::string provider;  // "iads" or "admob"
  std::string type;      // the request answered: "banner" or "interstitial"
  std::string response;
  bool isError = false;
  // Whatever else the network said, in its order.
  std::vector<std::pair<std::string, std::string>> extra;

  // Every field by name, the four above first: for listeners that print the whole event.
  std::vector<std::pair<std::string, std::string>> fields() const;
};

using AdvertListener = std::function<void(const AdvertEvent&)>;

// Two networks, "iads" and "admob". Requests go to the current provider; answers reach the listener
// given at init from update(), some time after the request, never inside it.
class AdvertService : public Service {
 public:
  static bool knownProvider(const std::string& p) { return p == "iads" || p == "admob"; }

  virtual void init(const std::string& provider, const std::string& identifier, AdvertListener listener) = 0;
  virtual void setCurrent(const std::string& provider) = 0;
  // type "banner" or "interstitial"; (x, y) in content units.
  virtual void show(const std::string& type, double x, double y, const std::string& unitId) = 0;
  virtual void hide() = 0;
};

}  // namespace pf
