/*
 * Passes the once-a-frame pump on to the services that have work to do, and finds the set in use:
 * the current engine's if it has one, else one shared set of null backends.
 */
#include "platform/services.h"

#include "platform/engine.h"
#include "platform/null_services.h"

namespace pf {

void Services::update(double nowMs) {
  // A slot may be empty until fillMissing() has run, hence the checks.
  if (audio) audio->update(nowMs);
  if (native) native->update(nowMs);
  if (adverts) adverts->update(nowMs);
}

void Services::fillMissing() {
  if (!audio) audio = std::make_unique<NullAudioService>();
  if (!files) files = FileSystem::withoutFolders();
  if (!device) device = std::make_unique<NullDeviceInfo>();
  if (!native) native = std::make_unique<NullNativeServices>();
  if (!adverts) adverts = std::make_unique<NullAdvertService>();
}

Services& nullServices() {
  static Services* none = [] {
    auto* s = new Services;  // never destroyed: code may reach it while statics go
    s->fillMissing();
    return s;
  }();
  return *none;
}

Services& services() {
  Engine* e = Engine::current();
  return e && e->services() ? *e->services() : nullServices();
}

}  // namespace pf
