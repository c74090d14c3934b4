#pragma once
#include <cstddef>

namespace harness {

// Bytes the process has allocated and not freed (the sanitizer's own count in the sanitizer build, so
// that its quarantine does not count).
size_t heapInUse();
// Resident memory now and at its peak, in bytes.
size_t residentNow();
size_t residentPeak();

}  // namespace harness
