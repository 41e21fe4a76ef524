#include "application/MemoryReserve.h"

#include <array>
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
    try {
        RequireRoomToDraw();
    } catch (const std::bad_alloc&) {
        Release();
    }
}

void RequireRoomToDraw() {
    // In pieces of the size drawing asks for, which free memory inside the heap can give as
    // well as fresh address space.
    constexpr std::size_t piece = 64 << 10;
    constexpr std::size_t pieces = roomToDraw / piece;
    std::array<void*, pieces> taken{};
    bool enough = true;
    for (void*& p : taken)
        enough = enough && (p = std::malloc(piece)) != nullptr;
    for (void* p : taken)
        std::free(p);
    if (!enough)
        throw std::bad_alloc();
}
