/*
 * Simulates adverts by logging each call and posting an answer to networks_, which update()
 * delivers once its time has come.
 */
#include "platform/sdl/simulated_advert_service.h"

#include <cstdio>

#include "platform/log.h"

namespace pf {

void SimulatedAdvertService::init(const std::string& provider, const std::string& identifier,
                                  AdvertListener listener) {
  log("adverts: init " + provider + " " + identifier);
  networks_.init(provider, std::move(listener));
}

void SimulatedAdvertService::setCurrent(const std::string& provider) {
  log("adverts: current " + provider);
  networks_.setCurrent(provider);
}

void SimulatedAdvertService::show(const std::string& type, double x, double y, const std::string& unitId) {
  char at[64];
  std::snprintf(at, sizeof at, "(%g, %g)", x, y);
  const std::string& provider = networks_.current();
  log("adverts: show " + type + " at " + at + " unit " + unitId + " via " + (provider.empty() ? "none" : provider));
  // Without a current provider, or with an unknown type below, the request is logged and gets no
  // answer.
  if (provider.empty()) return;
  if (type != "banner" && type != "interstitial") {
    log("adverts: unknown advert type \"" + type + "\"");
    return;
  }
  AdvertEvent e{provider, type, errors_ ? "no advert available" : "advert shown", errors_, {{"unitId", unitId}}};
  // Due times count from the last update: at 1000 ms with a delay of 300, the answer is due at
  // 1300.
  networks_.post(std::move(e), nowMs_ + delayMs_);
}

// Only logs; an answer already posted still arrives.
void SimulatedAdvertService::hide() {
  log("adverts: hide " + (networks_.current().empty() ? std::string("none") : networks_.current()));
}

void SimulatedAdvertService::update(double nowMs) {
  // Set before delivering, so a show() made during delivery counts from this time.
  nowMs_ = nowMs;
  networks_.deliver(nowMs);
}

}  // namespace pf
