#pragma once

// node, a record of the stack linked to the one below it.

#include "monitor.h"
#include "node_blocks.h"
#include "node_ptr.h"

// A monitor record linked to the node below it; the bottom node's next is empty. The owner
// count of a heap node sits in the padding between zena and next, so a node is 40 bytes. Heap
// nodes are made in, and released to, the slabs of node_blocks.
struct node : monitor {
    node() = default;
    node(const monitor& record, const node_ptr& below) noexcept : monitor(record), next(below) {}
    node(const monitor& record, node_ptr&& below) noexcept
        : monitor(record), next(std::move(below)) {}

    static void* operator new(std::size_t) { return node_blocks::take(); }
    static void operator delete(void* block) noexcept { node_blocks::put_back(block); }

private:
    friend node_ptr;
    owner_count count_;

public:
    node_ptr next;
};

static_assert(sizeof(node) == sizeof(monitor) + sizeof(owner_count) + sizeof(node_ptr),
              "the owner count must fill the padding before next");
static_assert(sizeof(node) == node_blocks::node_bytes && alignof(node) <= alignof(void*),
              "a node must fit a slab's slot");
