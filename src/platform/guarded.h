#pragma once
#include <exception>
#include <string>

#include "platform/log.h"

namespace pf {

// Runs app code that the engine calls back; an exception stops here as one console line.
template <class F>
void guarded(const char* what, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    log(std::string(what) + " failed: " + e.what());
  } catch (...) {
    log(std::string(what) + " failed");
  }
}

}  // namespace pf
