#pragma once

#include "monitor.h"

#include <cstdint>
#include <utility>

struct node;

// Shared owner of a heap node. Stacks and returned copies that reach a node share it; the node is
// released when the last owner lets go. The count is not atomic: stacks live on one thread.
class node_ptr {
public:
    node_ptr() = default;
    node_ptr(const node_ptr& other) noexcept;
    node_ptr(node_ptr&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    node_ptr& operator=(node_ptr other) noexcept;
    ~node_ptr();

    // Takes the one reference of a freshly made heap node.
    static node_ptr adopt(node* fresh) noexcept;

    node* get() const noexcept { return node_; }
    node* operator->() const noexcept { return node_; }
    node& operator*() const noexcept { return *node_; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    friend bool operator==(const node_ptr& a, const node_ptr& b) noexcept {
        return a.node_ == b.node_;
    }

    // Moves to the node below: *this = (*this)->next. When *this was the only owner, the link
    // is handed over as it is and the node released, with no count touched.
    void step_down() noexcept;

private:
    static void release(node* n) noexcept;
    node* node_ = nullptr;
};

// The number of owners of a heap node. It belongs to the node it is in: a copy of a node starts
// with none, so a node returned by value carries no count.
class owner_count {
public:
    owner_count() = default;
    owner_count(const owner_count&) noexcept {}
    owner_count& operator=(const owner_count&) noexcept { return *this; }

private:
    friend class node_ptr;
    std::uint32_t owners_ = 0;
};

// A monitor record linked to the node below it; the bottom node's next is empty. The owner
// count of a heap node sits in the padding between zena and next, so a node is 40 bytes.
struct node : monitor {
    node() = default;
    node(const monitor& record, const node_ptr& below) noexcept : monitor(record), next(below) {}
    node(const monitor& record, node_ptr&& below) noexcept
        : monitor(record), next(std::move(below)) {}

private:
    friend class node_ptr;
    owner_count count_;

public:
    node_ptr next;
};

static_assert(sizeof(node) == sizeof(monitor) + sizeof(owner_count) + sizeof(node_ptr),
              "the owner count must fill the padding before next");

inline node_ptr::node_ptr(const node_ptr& other) noexcept : node_(other.node_) {
    if (node_)
        ++node_->count_.owners_;
}

inline node_ptr& node_ptr::operator=(node_ptr other) noexcept {
    std::swap(node_, other.node_);
    return *this;
}

inline node_ptr::~node_ptr() {
    if (node_ && --node_->count_.owners_ == 0)
        release(node_);
}

inline node_ptr node_ptr::adopt(node* fresh) noexcept {
    fresh->count_.owners_ = 1;
    node_ptr p;
    p.node_ = fresh;
    return p;
}

inline void node_ptr::step_down() noexcept {
    node* const n = node_;
    if (n->count_.owners_ == 1) {
        node_ = std::exchange(n->next.node_, nullptr);
        delete n;
    } else {
        --n->count_.owners_;
        node_ = n->next.node_;
        if (node_)
            ++node_->count_.owners_;
    }
}
