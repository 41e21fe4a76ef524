#pragma once

// Where the stack's heap nodes come from and go back to.

#include <cstddef>
#include <new>

// Under AddressSanitizer a kept block is poisoned, so a use of a released node is still caught.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

// The blocks of released nodes, kept for the next pushes: a relisting takes the blocks the last
// one let go instead of asking the heap for each (ShowStack / floor in listing_bench). It never
// keeps more blocks than there are nodes in use, so when the last node goes the last kept block
// goes with it. A block it does not keep comes from the nothrow operator new, which nothing else
// of the program asks, so a test can make node allocations alone fail; it goes back to operator
// delete. Stacks live on one thread, and so does this.
//
// A relisting's blocks are kept apart from the others: were they one list, each Add's push
// would take a block the last relisting let go, wherever it lies, and a stack built by Adds
// would be strewn over the relistings' blocks (find on a stack built by Adds / one pushed in a
// row in listing_bench: 1.6x with one list).
class node_blocks {
public:
    // A block of `size` bytes for a new node; every node has the same size. Throws
    // std::bad_alloc when the heap has no room.
    static void* take(std::size_t size);
    static void put_back(void* block) noexcept;

    // While one lives, nodes are made from, and released to, the relistings' kept blocks.
    class relisting {
    public:
        relisting() noexcept { ++relistings_; }
        ~relisting() { --relistings_; }
        relisting(const relisting&) = delete;
        relisting& operator=(const relisting&) = delete;
    };

    // The blocks kept now, for relistings and for other pushes.
    static std::size_t kept() noexcept { return kept_; }
    // Hands every kept block back to operator delete.
    static void give_back() noexcept;

private:
    struct free_block {
        free_block* next;
    };

    // The kept blocks a push takes now: the relistings' while a relisting lives.
    static free_block*& list() noexcept { return first_[relistings_ > 0 ? 1 : 0]; }
    static void keep(void* block) noexcept;
    // Takes the first block off a list of kept blocks.
    static free_block* unkeep(free_block*& first) noexcept;
    static void drop_one() noexcept;

    static inline free_block* first_[2] = {}; // other pushes', relistings'
    static inline int relistings_ = 0;
    static inline std::size_t kept_ = 0;
    static inline std::size_t in_use_ = 0; // blocks taken and not yet put back
    static inline std::size_t size_ = 0;   // of every block
};

inline void* node_blocks::take(std::size_t size) {
    free_block*& kept = list();
    void* block = kept ? unkeep(kept) : ::operator new(size, std::nothrow);
    if (!block)
        throw std::bad_alloc();
    size_ = size;
    ++in_use_;
    return block;
}

inline void node_blocks::put_back(void* block) noexcept {
    --in_use_;
    if (kept_ < in_use_) {
        keep(block);
        return;
    }
    ::operator delete(block);
    if (kept_ > in_use_)
        drop_one();
}

inline void node_blocks::keep(void* block) noexcept {
    free_block*& first = list();
    first = ::new (block) free_block{first};
    ++kept_;
    ASAN_POISON_MEMORY_REGION(block, size_);
}

inline node_blocks::free_block* node_blocks::unkeep(free_block*& first) noexcept {
    free_block* const block = first;
    ASAN_UNPOISON_MEMORY_REGION(block, size_);
    first = block->next;
    --kept_;
    return block;
}

inline void node_blocks::drop_one() noexcept {
    ::operator delete(unkeep(first_[0] ? first_[0] : first_[1]));
}
