#pragma once

// Abstrstack, the interface of the stack of monitor records.

#include "monitor.h"
#include "node.h"

#include <cstdint>
#include <optional>

// The stack interface, in slot order. An empty optional means "no record".
// The calls made through the slots are part of the contract: inside stack, pop asks empty, and
// clear asks empty once and then pops until the bottom node, each pop asking empty; nothing else
// calls through them, so a subclass overriding empty or pop sees exactly these calls. The stack
// tests ClearPopsEachNodeOnceThroughTheSlots and OnlyPopAndClearCallThroughTheSlots count them.
class Abstrstack {
public:
    virtual std::optional<node> pop() = 0;
    virtual void push(monitor m) = 0;
    virtual std::optional<node> top() = 0;
    virtual bool empty() = 0;
    virtual void clear() = 0;
    virtual std::optional<node> find(std::int32_t price) = 0;

protected:
    // Not virtual: no one deletes a stack through this interface.
    ~Abstrstack() = default;
};
