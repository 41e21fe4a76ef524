#pragma once

#include <cstddef>
#include <new>

// The blocks of released nodes, kept for the next pushes: a relisting takes the blocks the last
// one let go instead of asking the heap for each. It never keeps more blocks than there are
// nodes in use, so when the last node goes the last kept block goes with it. A block it does
// not keep comes from operator new and goes back to operator delete. Stacks live on one thread,
// and so does this.
class node_blocks {
public:
    // A block of `size` bytes for a new node; every node has the same size.
    static void* take(std::size_t size);
    static void put_back(void* block) noexcept;

    // The blocks kept now.
    static std::size_t kept() noexcept { return kept_; }
    // Hands every kept block back to operator delete.
    static void give_back() noexcept;

private:
    struct free_block {
        free_block* next;
    };

    static void keep(void* block) noexcept;
    static void drop_one() noexcept;

    static inline free_block* first_ = nullptr;
    static inline std::size_t kept_ = 0;
    static inline std::size_t in_use_ = 0; // blocks taken and not yet put back
};

inline void* node_blocks::take(std::size_t size) {
    void* block = first_;
    if (block) {
        first_ = first_->next;
        --kept_;
    } else {
        block = ::operator new(size);
    }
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
    first_ = ::new (block) free_block{first_};
    ++kept_;
}

inline void node_blocks::drop_one() noexcept {
    free_block* const dropped = first_;
    first_ = dropped->next;
    --kept_;
    ::operator delete(dropped);
}
