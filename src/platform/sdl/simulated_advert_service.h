#pragma once
#include "platform/advert_networks.h"
#include "platform/advert_service.h"

namespace pf {

// The window host has no advert network: each call is logged, and a request is answered the way a
// network would, a little later on the clock, with success or, when asked for, with an error.
class SimulatedAdvertService : public AdvertService {
 public:
  explicit SimulatedAdvertService(bool answerWithErrors, double answerDelayMs = 300)
      : errors_(answerWithErrors), delayMs_(answerDelayMs) {}

  void init(const std::string& provider, const std::string& identifier, AdvertListener listener) override;
  void setCurrent(const std::string& provider) override;
  void show(const std::string& type, double x, double y, const std::string& unitId) override;
  void hide() override;
  void update(double nowMs) override;
  double nextDueMs(double) const override { return networks_.nextDueMs(); }

 private:
  AdvertNetworks networks_;
  bool errors_;
  double delayMs_;
  double nowMs_ = 0;
};

}  // namespace pf
