#include "platform/HeapUse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumeno::platform {

HeapUse heapUse() {
  HeapUse use;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  use.inUse = info.uordblks + info.hblkhd;  // arena blocks and blocks mapped on their own
  use.freeKept = info.fordblks;
  use.known = true;
#endif
  return use;
}

}  // namespace lumeno::platform
