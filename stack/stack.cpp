#include "stack.h"

// Releases a chain iteratively, so a million-node stack cannot overflow the call stack.
void node_ptr::release(node* n) noexcept {
    while (n) {
        node* below = std::exchange(n->next.node_, nullptr);
        delete n;
        if (below && --below->count_.owners_ != 0)
            below = nullptr;
        n = below;
    }
}

void stack::clear() {
    if (empty())
        return;
    // Stops after the bottom node, whose copy links to nothing.
    while (auto taken = pop())
        if (!taken->next)
            break;
}
