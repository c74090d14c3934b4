/*
 * Logs the calls and answers of the advert service, stamped with the time of the last update(). An
 * answer given to inject() waits until update() delivers it, and the listener wrapped in init()
 * logs it before passing it on.
 */
#include "platform/headless/recording_advert_service.h"

namespace pf {

// The reference points into log_ and holds only until the next add(), so callers fill it in at
// once.
AdvertLogEntry& RecordingAdvertService::add(const char* op, const std::string& provider) {
  AdvertLogEntry e;
  e.timeMs = nowMs_;
  e.op = op;
  e.provider = provider;
  log_.push_back(std::move(e));
  return log_.back();
}

void RecordingAdvertService::init(const std::string& provider, const std::string& identifier,
                                  AdvertListener listener) {
  add("init", provider).id = identifier;
  networks_.init(provider, [this, l = std::move(listener)](const AdvertEvent& e) {
    auto& entry = add("event", e.provider);
    entry.type = e.type;
    entry.response = e.response;
    entry.isError = e.isError;
    // Comes last because the listener may call this service again, and a growing log_ would
    // invalidate entry.
    if (l) l(e);
  });
}

void RecordingAdvertService::setCurrent(const std::string& provider) {
  add("setCurrent", provider);
  networks_.setCurrent(provider);
}

void RecordingAdvertService::show(const std::string& type, double x, double y, const std::string& unitId) {
  auto& e = add("show", networks_.current());
  e.type = type;
  e.x = x;
  e.y = y;
  e.id = unitId;
}

void RecordingAdvertService::hide() { add("hide", networks_.current()); }

void RecordingAdvertService::update(double nowMs) {
  // Set before delivery, so the events logged during it carry the new time.
  nowMs_ = nowMs;
  networks_.deliver(nowMs);
}

void RecordingAdvertService::inject(AdvertEvent event) { networks_.post(std::move(event), nowMs_); }

}  // namespace pf
