#pragma once

// Where the stack's heap nodes come from and go back to: slabs of many nodes each.

#include <cstddef>
#include <cstdint>
#include <new>

// Under AddressSanitizer a slot with no node in it is poisoned, so a use of a released node is
// still caught.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

// Nodes are carved from slabs, heap blocks of nodes_per_slab nodes, so a node costs its 40
// bytes and no heap header, and nodes pushed one after another lie one after another, each right
// above the node below it (find on a stack built by Adds in listing_bench). While a relisting
// lives, nodes come from slabs of its own, so the nodes a relisting makes and releases at every
// Add never come between st's.
//
// A slab goes back to the heap when its last node goes; only a list's current slab, the one its
// pushes take from, stays empty while other nodes of the list live, so pushes and pops at a
// slab's edge do not ask the heap each time. Slabs come from the nothrow operator new, asked for
// slab_bytes, which nothing else of the program asks, so a test can make slab allocations alone
// fail; they go back to the sized operator delete. Stacks live on one thread, and so does this.
class node_blocks {
public:
    static constexpr std::size_t node_bytes = 40;
    // 64 KiB with glibc's chunk header: below its mmap threshold, so a slab is no system call.
    static constexpr std::size_t slab_bytes = 65536 - 16;

    // A slot for a new node. Throws std::bad_alloc, with nothing changed, when a new slab is
    // needed and the heap has no room.
    static void* take();
    static void put_back(void* block) noexcept;

    // While one lives, pushes take their nodes from the relistings' slabs.
    class relisting {
    public:
        relisting() noexcept {
            if (relistings_++ == 0)
                pushes_to_ = &relisting_slabs_;
        }
        ~relisting() {
            if (--relistings_ == 0)
                pushes_to_ = &stack_slabs_;
        }
        relisting(const relisting&) = delete;
        relisting& operator=(const relisting&) = delete;
    };

    // The slabs held now, and the nodes taken and not yet put back.
    static std::size_t slabs() noexcept { return directory_size_; }
    static std::size_t in_use() noexcept;

private:
    struct free_slot {
        free_slot* next;
    };
    struct list_of_slabs;

    // A slab's header, followed by its slots.
    struct slab {
        free_slot* released;  // slots put back, the last first
        std::uint32_t carved; // slots handed out at least once, from the first on
        std::uint32_t live;   // slots with a node in them
        slab* prev;           // in its list's slabs with room, while not the current one
        slab* next;
        list_of_slabs* list; // the list it belongs to

        bool full() const noexcept { return !released && carved == nodes_per_slab; }
        bool holds(const void* block) const noexcept {
            return reinterpret_cast<std::uintptr_t>(block) -
                       reinterpret_cast<std::uintptr_t>(this) <
                   slab_bytes;
        }
        void* take_slot() noexcept;
        void put_slot(void* block) noexcept;
    };

public:
    static constexpr std::size_t nodes_per_slab = (slab_bytes - sizeof(slab)) / node_bytes;

private:
    // The slabs of one list: the current one, and the others with released slots.
    struct list_of_slabs {
        slab* current;
        slab* with_room;
        std::size_t slabs;
    };

    // Makes a slab with room the list's current one. Throws std::bad_alloc with nothing changed.
    static slab* start_slab(list_of_slabs& list);
    // Called after a put back emptied s or gave a full slab other than the current one room.
    static void settle(slab* s) noexcept;
    static void release(slab* s) noexcept;
    // The slab a block lies in, from the address-ordered directory of slabs.
    static slab* slab_of(const void* block) noexcept;
    // Into and out of its list's slabs with room.
    static void link(slab* s) noexcept;
    static void unlink(slab* s) noexcept;

    static inline list_of_slabs stack_slabs_ = {};     // for pushes outside relistings
    static inline list_of_slabs relisting_slabs_ = {}; // for pushes while one lives
    static inline list_of_slabs* pushes_to_ = &stack_slabs_;
    static inline int relistings_ = 0;
    static inline slab* last_put_back_ = nullptr; // the slab the last put back went to
    // Every slab, by address; raw storage, so it outlives the stacks destroyed at exit.
    static inline slab** directory_ = nullptr;
    static inline std::size_t directory_size_ = 0;
    static inline std::size_t directory_capacity_ = 0;
};

inline void* node_blocks::slab::take_slot() noexcept {
    void* block;
    if (released) {
        block = released;
        ASAN_UNPOISON_MEMORY_REGION(block, node_bytes);
        released = released->next;
    } else {
        block = reinterpret_cast<std::byte*>(this + 1) + carved++ * node_bytes;
        ASAN_UNPOISON_MEMORY_REGION(block, node_bytes);
    }
    ++live;
    return block;
}

inline void node_blocks::slab::put_slot(void* block) noexcept {
    released = ::new (block) free_slot{released};
    ASAN_POISON_MEMORY_REGION(block, node_bytes);
    --live;
}

inline void* node_blocks::take() {
    slab* s = pushes_to_->current;
    if (!s || s->full())
        s = start_slab(*pushes_to_);
    return s->take_slot();
}

inline void node_blocks::put_back(void* block) noexcept {
    slab* s = last_put_back_;
    if (!s || !s->holds(block))
        s = last_put_back_ = slab_of(block);
    const bool was_full = s->full();
    s->put_slot(block);
    if (s->live == 0 || (was_full && s != s->list->current))
        settle(s);
}
