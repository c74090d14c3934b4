#include "platform/allocator.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace pf {

void returnFreedPixels() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
  // glibc raises its mapping threshold to the size of each mapped block freed (up to 32 MB): after the
  // first large picture is let go, pictures' pixels come from the heap, where what is freed between
  // blocks still held stays resident. A fixed threshold keeps every block of a picture's size mapped.
  constexpr int kMappedFrom = 256 << 10;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, 4 * kMappedFrom);
#endif
}

}  // namespace pf
