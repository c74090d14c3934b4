#include "platform/services.h"

namespace pf {

void Services::update(double nowMs) {
  if (audio) audio->update(nowMs);
  if (native) native->update(nowMs);
  if (adverts) adverts->update(nowMs);
}

}  // namespace pf
