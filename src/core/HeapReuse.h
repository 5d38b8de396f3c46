#pragma once
// Large report grids and printouts allocate and free blocks of many megabytes again and again
// (a rebuilt report, the PDF writer's page buffers). glibc's default thresholds hand such
// blocks back to the system on free and fault them in afresh on the next allocation, which in
// a large report cost more than building it. KeepLargeBlocksInHeap, called before such work,
// keeps them in the heap (up to 256 MB of free memory), once for the process. True when the
// C library took the settings.
namespace vemo {

bool KeepLargeBlocksInHeap();

} // namespace vemo
