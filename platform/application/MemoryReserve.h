#pragma once

// Memory kept aside so the window can still draw itself and its error box when the heap is
// exhausted.

#include <cstddef>

// What the program's data leaves free when it grows, for drawing the window and its boxes: Qt
// does not survive an allocation that fails while it draws.
constexpr std::size_t roomToDraw = 2 << 20;

// A block of memory held back for the moment the heap runs out: given up just before an
// out-of-memory error is shown, so that showing it has room, and taken again once there is.
class MemoryReserve {
public:
    // Takes the block at once when there is room.
    explicit MemoryReserve(std::size_t bytes) noexcept;
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    void Release() noexcept;
    // Takes the block again unless it is held, when the heap still has roomToDraw after it.
    void Retake() noexcept;

private:
    std::size_t bytes_;
    void* block_ = nullptr;
};

// Throws std::bad_alloc unless the heap could still give roomToDraw more. Growth of the
// program's data calls it first, so the data never takes the memory the window draws with.
void RequireRoomToDraw();
