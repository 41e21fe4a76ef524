#include "stack.h"

void stack::clear() {
    if (empty())
        return;
    // Stops after the bottom node, whose copy links to nothing.
    while (auto taken = pop())
        if (!taken->next)
            break;
    // What the stack held goes back to the heap, not to the next pushes.
    node_blocks::give_back();
}
