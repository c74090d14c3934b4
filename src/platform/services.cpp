#include "platform/services.h"

#include <algorithm>
#include <limits>

namespace pf {

void Services::update(double nowMs) {
  if (audio) audio->update(nowMs);
  if (native) native->update(nowMs);
  if (adverts) adverts->update(nowMs);
}

double Services::nextDueMs(double nowMs) const {
  double first = std::numeric_limits<double>::infinity();
  if (audio) first = std::min(first, audio->nextDueMs(nowMs));
  if (native) first = std::min(first, native->nextDueMs(nowMs));
  if (adverts) first = std::min(first, adverts->nextDueMs(nowMs));
  return first;
}

}  // namespace pf
