#include "FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void FreedMemory::Grown(int rows) {
    if (rows > mostRows_)
        mostRows_ = rows;
}

void FreedMemory::Shrunk(int rows) {
    if (mostRows_ - rows < manyRows || rows > mostRows_ / 2)
        return;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    mostRows_ = rows;
}
