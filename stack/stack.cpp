#include "stack.h"

void stack::clear() {
    if (empty())
        return;
    // Stops after the bottom node, whose copy links to nothing.
    while (auto taken = pop())
        if (!taken->next)
            break;
}
