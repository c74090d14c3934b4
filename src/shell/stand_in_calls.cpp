/*
 * Hands out one process-wide list, made at first use, for callers to append to.
 */
#include "shell/stand_in_calls.h"

namespace shell {

std::vector<std::string>& standInCalls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace shell
