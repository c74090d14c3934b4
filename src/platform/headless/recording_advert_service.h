#pragma once
#include <string>
#include <vector>

#include "platform/advert_networks.h"
#include "platform/advert_service.h"

namespace pf {

// One call to the advert service, or one answer handed to a listener (op "event").
struct AdvertLogEntry {
  double timeMs = 0;
  std::string op;  // "init", "setCurrent", "show", "hide", "event"
  std::string provider;
  std::string type;      // show and event
  double x = 0, y = 0;   // show
  std::string id;        // init: the identifier; show: the unit
  std::string response;  // event
  bool isError = false;  // event
};

// Records every call and answers nothing by itself: a test injects the answers it wants.
class RecordingAdvertService : public AdvertService {
 public:
  void init(const std::string& provider, const std::string& identifier, AdvertListener listener) override;
  void setCurrent(const std::string& provider) override;
  void show(const std::string& type, double x, double y, const std::string& unitId) override;
  void hide() override;
  void update(double nowMs) override;
  double nextDueMs(double) const override { return networks_.nextDueMs(); }

  // Reaches the listener of event.provider at the next update().
  void inject(AdvertEvent event);

  const std::vector<AdvertLogEntry>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  const std::string& current() const { return networks_.current(); }

 private:
  AdvertLogEntry& add(const char* op, const std::string& provider);
  AdvertNetworks networks_;
  std::vector<AdvertLogEntry> log_;
  double nowMs_ = 0;
};

}  // namespace pf
