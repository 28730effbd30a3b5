#include "platform/memory.hpp"

#include <malloc.h>

namespace pf::memory {

void returnLargeBlocks() {
  // A fixed threshold also turns off glibc's rising one, which after the first large free would keep
  // every later block of up to 32 MB in the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024);
}

void giveBackFreed() { malloc_trim(0); }

}  // namespace pf::memory
