#pragma once

#include "Abstrstack.h"

// A singly linked stack of heap nodes. Copies share nodes: copying copies head only, and pop
// only moves the popping stack's own head, so popping a copy never changes what another stack
// reaches. A node is released when no stack and no returned copy reaches it any more.
class stack : public Abstrstack {
public:
    std::optional<node> pop() override;
    void push(monitor m) override;
    std::optional<node> top() override;
    bool empty() override;
    void clear() override;
    std::optional<node> find(std::int32_t price) override;

    node_ptr head; // the top node; empty when the stack is
};

// The record a node holds, without its link.
monitor record_of(const node& n);
