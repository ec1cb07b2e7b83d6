#include "cli/CliHeap.h"

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void PrepareHeap(int64_t bytes) {
    constexpr int64_t MinBytes = 16 << 20; // below this, page faults cost little
    constexpr uintptr_t HugePage = 2 << 20;
    if (bytes < MinBytes) return;
    // Every block from the one heap (large tables too), and nothing given back while the tool
    // runs: the compile steps reuse what the reader freed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // Grow the heap once by the whole amount (address space only: nothing is touched yet), hand
    // it back to the heap's free top, and ask for huge pages over it.
    void* block = std::malloc(size_t(bytes));
    if (!block) return;
    const uintptr_t start = (uintptr_t(block) + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t end = uintptr_t(sbrk(0));
    std::free(block);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#else
void PrepareHeap(int64_t) {}
#endif
