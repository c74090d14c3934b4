/*
 * Turns a callback fault into a test failure unless an ExpectedFaults is alive; they are counted,
 * so they may nest.
 */
#include "support/fault_watch.h"

#include <gtest/gtest.h>

#include "platform/fault_guard.h"

namespace testsupport {

namespace {
// A function-local static, ready whenever it is first asked for.
int& expecting() {
  static int n = 0;
  return n;
}

const bool installed = [] {
  pf::setFaultHook([](const std::string& line) {
    if (expecting() == 0) ADD_FAILURE() << "a callback failed: " << line;
  });
  return true;
}();
}  // namespace

ExpectedFaults::ExpectedFaults() : start_(pf::faultCount()) { ++expecting(); }
ExpectedFaults::~ExpectedFaults() { --expecting(); }
unsigned long ExpectedFaults::count() const { return pf::faultCount() - start_; }

}  // namespace testsupport
