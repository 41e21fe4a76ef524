#pragma once

// node_ptr, the counted owning pointer from one node to the next.

#include <cstdint>
#include <utility>

// The number of owners of a heap node. It belongs to the node it is in: a copy of a node starts
// with none, so a node returned by value carries no count.
class owner_count {
public:
    owner_count() = default;
    owner_count(const owner_count&) noexcept {}
    owner_count& operator=(const owner_count&) noexcept { return *this; }

private:
    template <class Node> friend class basic_node_ptr;
    std::uint32_t owners_ = 0;
};

// Shared owner of a heap node. Stacks and returned copies that reach a node share it; the node is
// released when the last owner lets go. The count is not atomic: stacks live on one thread.
// Node holds an owner_count count_ and its link, a basic_node_ptr<Node> next; a template, so
// the node can hold its link before its own type is complete.
template <class Node> class basic_node_ptr {
public:
    basic_node_ptr() = default;
    basic_node_ptr(const basic_node_ptr& other) noexcept : node_(other.node_) {
        if (node_)
            ++node_->count_.owners_;
    }
    basic_node_ptr(basic_node_ptr&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    basic_node_ptr& operator=(basic_node_ptr other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~basic_node_ptr() {
        if (node_ && --node_->count_.owners_ == 0)
            release(node_);
    }

    // Takes the one reference of a freshly made heap node.
    static basic_node_ptr adopt(Node* fresh) noexcept {
        fresh->count_.owners_ = 1;
        basic_node_ptr p;
        p.node_ = fresh;
        return p;
    }

    Node* get() const noexcept { return node_; }
    Node* operator->() const noexcept { return node_; }
    Node& operator*() const noexcept { return *node_; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    friend bool operator==(const basic_node_ptr& a, const basic_node_ptr& b) noexcept {
        return a.node_ == b.node_;
    }

    // Moves to the node below: *this = (*this)->next. When *this was the only owner, the link
    // is handed over as it is and the node released, with no count touched.
    void step_down() noexcept {
        Node* const n = node_;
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

private:
    // Releases a chain iteratively, so a million-node stack cannot overflow the call stack.
    static void release(Node* n) noexcept {
        while (n) {
            Node* below = std::exchange(n->next.node_, nullptr);
            delete n;
            if (below && --below->count_.owners_ != 0)
                below = nullptr;
            n = below;
        }
    }

    Node* node_ = nullptr;
};

struct node;
using node_ptr = basic_node_ptr<node>;
