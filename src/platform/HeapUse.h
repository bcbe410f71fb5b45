#pragma once
// What the process's heap holds, as the C library's allocator counts it: for
// the "memory" trace, which tells memory the app itself holds from memory the
// allocator keeps free for later (or the system libraries take by other ways).

#include <cstddef>

namespace lumeno::platform {

struct HeapUse {
  std::size_t inUse = 0;    // bytes in blocks that are allocated now
  std::size_t freeKept = 0;  // bytes the allocator holds free in its arenas
  bool known = false;        // false where the C library does not say
};

HeapUse heapUse();

}  // namespace lumeno::platform
