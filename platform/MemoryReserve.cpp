#include "MemoryReserve.h"

#include <cstdlib>
#include <new>

// malloc, not new: the block is address space held back, never used, so it need not be touched,
// and no replaced operator new sees it.
MemoryReserve::MemoryReserve(std::size_t bytes) noexcept : bytes_(bytes) {
    Retake();
}

MemoryReserve::~MemoryReserve() {
    Release();
}

void MemoryReserve::Release() noexcept {
    std::free(block_);
    block_ = nullptr;
}

void MemoryReserve::Retake() noexcept {
    if (block_ != nullptr)
        return;
    block_ = std::malloc(bytes_);
    void* room = std::malloc(roomToDraw);
    if (room == nullptr)
        Release();
    std::free(room);
}

void RequireHeapRoom(std::size_t bytes) {
    void* probe = std::malloc(bytes);
    if (probe == nullptr)
        throw std::bad_alloc();
    std::free(probe);
}
