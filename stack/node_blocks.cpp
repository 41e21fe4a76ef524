/*
 * Handles the rarer moves of the slab allocator, those the inline take and put_back leave over:
 * finding or making a slab when the current one is full, and re-sorting a slab when a put back
 * empties it or gives it room. Between calls a slab is its list's current one, or is linked in
 * with_room, or is full and in neither place. The directory holds all of them by address, so a
 * block can be traced to its slab.
 */
#include "node_blocks.h"

#include <algorithm>
#include <cstring>
#include <functional>

node_blocks::slab* node_blocks::start_slab(list_of_slabs& list) {
    // The outgoing current slab is full, so it needs no link here; settle links it once one of its
    // slots comes back.
    if (slab* s = list.with_room) {
        unlink(s);
        list.current = s;
        return s;
    }
    void* memory = ::operator new(slab_bytes, std::nothrow);
    if (!memory)
        throw std::bad_alloc();
    // Both requests to the heap are made before the new slab is listed or counted, so a failure
    // leaves the allocator as it was. The capacity goes 16, 32, 64.
    if (directory_size_ == directory_capacity_) {
        const std::size_t capacity = std::max<std::size_t>(16, 2 * directory_capacity_);
        auto* grown = static_cast<slab**>(::operator new(capacity * sizeof(slab*), std::nothrow));
        if (!grown) {
            ::operator delete(memory, slab_bytes);
            throw std::bad_alloc();
        }
        if (directory_size_ > 0)
            std::memcpy(grown, directory_, directory_size_ * sizeof(slab*));
        ::operator delete(directory_);
        directory_ = grown;
        directory_capacity_ = capacity;
    }
    auto* s = ::new (memory) slab{nullptr, 0, 0, nullptr, nullptr, &list};
    ASAN_POISON_MEMORY_REGION(s + 1, nodes_per_slab * node_bytes);
    slab** const end = directory_ + directory_size_;
    slab** const at = std::upper_bound(directory_, end, s, std::less<>());
    std::memmove(at + 1, at, static_cast<std::size_t>(end - at) * sizeof(slab*));
    *at = s;
    ++directory_size_;
    ++list.slabs;
    list.current = s;
    return s;
}

void node_blocks::settle(slab* s) noexcept {
    list_of_slabs& list = *s->list;
    if (s->live > 0) {
        link(s); // a full slab that got room
        return;
    }
    // Only the current slab is ever empty: any other goes with its last node.
    if (s != list.current) {
        unlink(s);
        release(s);
    } else if (list.slabs > 1) {
        // Kept for the next pushes, which carve it from the first slot again.
        s->released = nullptr;
        s->carved = 0;
        return;
    }
    // The list's last node went: its current slab goes too.
    if (list.slabs == 1 && list.current->live == 0) {
        release(list.current);
        list.current = nullptr;
    }
}

void node_blocks::release(slab* s) noexcept {
    slab** const end = directory_ + directory_size_;
    slab** const at = std::lower_bound(directory_, end, s, std::less<>());
    std::memmove(at, at + 1, static_cast<std::size_t>(end - at - 1) * sizeof(slab*));
    if (--directory_size_ == 0) {
        ::operator delete(directory_);
        directory_ = nullptr;
        directory_capacity_ = 0;
    }
    --s->list->slabs;
    // Left set, it could make put_back match a later block against a slab that is gone.
    if (last_put_back_ == s)
        last_put_back_ = nullptr;
    ASAN_UNPOISON_MEMORY_REGION(s, slab_bytes);
    ::operator delete(s, slab_bytes);
}

node_blocks::slab* node_blocks::slab_of(const void* block) noexcept {
    slab** const end = directory_ + directory_size_;
    // Finds the first slab that starts above block; the one before it holds the block. With slabs
    // at 1000000 and 2000000, block 1000400 puts above at the second, and the first is returned.
    // The block must have come from take, or there may be no slab before above.
    slab** const above = std::upper_bound(directory_, end, block, [](const void* b, slab* s) {
        return std::less<const void*>()(b, s);
    });
    return above[-1];
}

void node_blocks::link(slab* s) noexcept {
    list_of_slabs& list = *s->list;
    s->prev = nullptr;
    s->next = list.with_room;
    if (list.with_room)
        list.with_room->prev = s;
    list.with_room = s;
}

void node_blocks::unlink(slab* s) noexcept {
    (s->prev ? s->prev->next : s->list->with_room) = s->next;
    if (s->next)
        s->next->prev = s->prev;
    s->prev = s->next = nullptr;
}

std::size_t node_blocks::in_use() noexcept {
    std::size_t nodes = 0;
    for (std::size_t i = 0; i < directory_size_; ++i)
        nodes += directory_[i]->live;
    return nodes;
}
