/*
 * Reads the process's memory figures from the allocator or the address sanitizer, and from the
 * kernel.
 */
#include "memory_use.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define LL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LL_ASAN 1
#endif
#endif
#ifdef LL_ASAN
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace harness {

size_t heapInUse() {
#ifdef LL_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 m = mallinfo2();
  // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both
  // are needed.
  return m.uordblks + m.hblkhd;
#endif
}

size_t residentNow() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    // A failed read gives 0 rather than a half-read figure.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

size_t residentPeak() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux gives ru_maxrss in KiB.
  return size_t(u.ru_maxrss) * 1024;
}

}  // namespace harness
