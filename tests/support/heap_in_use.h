#pragma once

// How many bytes the heap has handed out, for the memory tests and benchmarks.

#include <cstddef>

// Bytes the heap has handed out and not yet taken back. Under AddressSanitizer the heap is the
// sanitizer's own, which glibc's statistics do not see.
#if defined(__SANITIZE_ADDRESS__)
// gcc ships no header for it; its sanitizer runtime exports it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
inline std::size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>
// From malloc's arenas and in blocks mapped on their own.
inline std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
