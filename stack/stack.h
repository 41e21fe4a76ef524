#pragma once

// stack, the linked stack of monitor records the window keeps.

#include "Abstrstack.h"
#include "text_field.h"

// A singly linked stack of heap nodes. Copies share nodes: copying copies head only, and pop
// only moves the popping stack's own head, so popping a copy never changes what another stack
// reaches. A node is released when no stack and no returned copy reaches it any more.
// The hot operations are defined here, where callers' compilers can see them.
class stack : public Abstrstack {
public:
    std::optional<node> pop() override;
    void push(monitor m) override;
    std::optional<node> top() override;
    bool empty() override { return !head; }
    void clear() override;
    std::optional<node> find(std::int32_t price) override;

    node_ptr head; // the top node; empty when the stack is
};

inline void stack::push(monitor m) {
    // head moves into the new node only once the heap has given it room: if it has none, the
    // stack is unchanged. The record is copied whole, then its text fields are held to the
    // bounded copy's rule.
    auto* fresh = new node(m, std::move(head));
    settle_text_field(fresh->firma);
    settle_text_field(fresh->marka);
    head = node_ptr::adopt(fresh);
}

inline std::optional<node> stack::pop() {
    std::optional<node> taken;
    if (empty())
        return taken;
    taken.emplace(*head, head->next);
    head.step_down();
    return taken;
}

inline std::optional<node> stack::top() {
    if (!head)
        return std::nullopt;
    return *head;
}

inline std::optional<node> stack::find(std::int32_t price) {
    if (!head)
        return std::nullopt;
    const node* at = head.get();
    while (at->next && at->zena != price)
        at = at->next.get();
    return *at;
}
