#include "failing_allocator.h"

#include "grid/internal/GridCells.h"
#include "node_blocks.h"

#include <cstdlib>
#include <new>

long slab_allocations_until_failure = -1;
long chunk_allocations_until_failure = -1;

namespace {
constexpr std::size_t chunk_bytes = GridCells::rowsPerChunk * GridCells::RowBytes(1);

// Counts down an armed counter; true when it reaches the allocation that must fail.
bool fails_now(long& allocations_until_failure) {
    return allocations_until_failure >= 0 && allocations_until_failure-- == 0;
}
} // namespace

void* operator new(std::size_t size) {
    if (size >= chunk_bytes && fails_now(chunk_allocations_until_failure))
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size == node_blocks::slab_bytes && fails_now(slab_allocations_until_failure))
        return nullptr;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// Arrays too, as a sanitizer's own array allocation would not come here.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
