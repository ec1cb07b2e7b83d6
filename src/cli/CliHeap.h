// Prepares the process heap before a large circuit is read into it.
#pragma once

#include <cstdint>

// Readying the heap for about `bytes` of small objects (a circuit file expands about five times
// in memory, in a million separate nodes): with glibc on Linux, the heap grows in one step, keeps
// what is freed for the next step, and asks for transparent huge pages, so that a large circuit
// costs a few hundred page faults instead of a hundred thousand. Does nothing elsewhere, under
// the address sanitizer (which has its own allocator), or for small amounts.
void PrepareHeap(int64_t bytes);
