#pragma once

#include <cstdint>
#include <utility>

struct node_cell;

// Shared owner of a heap node. Stacks and returned copies that reach a node share it; the node is
// released when the last owner lets go. The count is not atomic: stacks live on one thread.
class node_ptr {
public:
    node_ptr() = default;
    node_ptr(const node_ptr& other) noexcept;
    node_ptr(node_ptr&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    node_ptr& operator=(node_ptr other) noexcept;
    ~node_ptr();

    // Takes the one reference of a freshly made cell.
    static node_ptr adopt(node_cell* cell) noexcept;

    struct node* get() const noexcept;
    struct node* operator->() const noexcept { return get(); }
    struct node& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return cell_ != nullptr; }
    friend bool operator==(const node_ptr& a, const node_ptr& b) noexcept {
        return a.cell_ == b.cell_;
    }

private:
    static void release(node_cell* cell) noexcept;
    node_cell* cell_ = nullptr;
};

// A monitor record linked to the node below it; the bottom node's next is empty.
struct node {
    char firma[10];
    char marka[10];
    std::int32_t chastota;
    std::int32_t zena;
    node_ptr next;
};

// What the heap holds for one node: the node and the number of its owners.
struct node_cell {
    node value;
    std::uint32_t owners;
};

inline node_ptr::node_ptr(const node_ptr& other) noexcept : cell_(other.cell_) {
    if (cell_)
        ++cell_->owners;
}

inline node_ptr& node_ptr::operator=(node_ptr other) noexcept {
    std::swap(cell_, other.cell_);
    return *this;
}

inline node_ptr::~node_ptr() {
    if (cell_ && --cell_->owners == 0)
        release(cell_);
}

inline node_ptr node_ptr::adopt(node_cell* cell) noexcept {
    node_ptr p;
    p.cell_ = cell;
    return p;
}

inline node* node_ptr::get() const noexcept { return cell_ ? &cell_->value : nullptr; }
