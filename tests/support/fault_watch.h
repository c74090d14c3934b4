#pragma once

namespace testsupport {

// Every test fails on a callback that throws, unless it holds one of these while it expects faults.
class ExpectedFaults {
 public:
  ExpectedFaults();
  ~ExpectedFaults();
  ExpectedFaults(const ExpectedFaults&) = delete;
  ExpectedFaults& operator=(const ExpectedFaults&) = delete;
  // Faults reported while it lives.
  unsigned long count() const;

 private:
  unsigned long start_;
};

}  // namespace testsupport
