#include "core/HeapReuse.h"
#include <cstdlib>  // defines __GLIBC__ where it applies; without a C header first it never is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vemo {

bool KeepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1
        && mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
    return kept;
#else
    return false;
#endif
}

} // namespace vemo
