#pragma once

// node, a record of the stack linked to the one below it.

#include "monitor.h"
#include "node_blocks.h"
#include "node_ptr.h"

#include <cstring>

// A monitor record linked to the node below it; the bottom node's next is empty. The owner
// count of a heap node sits in the padding between zena and next, so a node is 40 bytes. Heap
// nodes are made in, and released to, the slabs of node_blocks.
struct node : monitor {
    node() = default;
    node(const monitor& record, const node_ptr& below) noexcept : next(below) {
        copy_record(record);
    }
    node(const monitor& record, node_ptr&& below) noexcept : next(std::move(below)) {
        copy_record(record);
    }

    static void* operator new(std::size_t) { return node_blocks::take(); }
    static void operator delete(void* block) noexcept { node_blocks::put_back(block); }

private:
    // Copies the 28 bytes of the record in pieces that do not overlap, 16, 8 and 4 bytes, where
    // the compiler's copy writes two overlapping 16-byte pieces: a pop's copy of the node a push
    // just wrote then reads each piece straight from the store that wrote it (push + pop in
    // stack_bench).
    void copy_record(const monitor& record) noexcept {
        static_assert(sizeof(monitor) == 28);
        auto* const to = reinterpret_cast<unsigned char*>(static_cast<monitor*>(this));
        const auto* const from = reinterpret_cast<const unsigned char*>(&record);
        std::memcpy(to, from, 16);
        std::memcpy(to + 16, from + 16, 8);
        std::memcpy(to + 24, from + 24, 4);
    }

    friend node_ptr;
    owner_count count_;

public:
    node_ptr next;
};

static_assert(sizeof(node) == sizeof(monitor) + sizeof(owner_count) + sizeof(node_ptr),
              "the owner count must fill the padding before next");
static_assert(sizeof(node) == node_blocks::node_bytes && alignof(node) <= alignof(void*),
              "a node must fit a slab's slot");
