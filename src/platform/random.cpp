/*
 * Shares one generator's state among all callers.
 */
#include "platform/random.h"

namespace pf {

// Built on first call; unseeded, it starts from the same fixed state.
Random& random() {
  static Random r;
  return r;
}

}  // namespace pf
