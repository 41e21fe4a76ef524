#include "stack.h"

#include "text_field.h"

#include <cstring>
#include <string_view>

namespace {
std::string_view field_text(const char (&field)[10]) { return {field, strnlen(field, sizeof field)}; }
} // namespace

// Releases a chain iteratively, so a million-node stack cannot overflow the call stack.
void node_ptr::release(node_cell* cell) noexcept {
    while (cell) {
        node_cell* below = std::exchange(cell->value.next.cell_, nullptr);
        delete cell;
        if (below && --below->owners != 0)
            below = nullptr;
        cell = below;
    }
}

void stack::push(monitor m) {
    // Made whole before it is linked: if the heap has no room, the stack is unchanged.
    auto* cell = new node_cell{{{}, {}, m.chastota, m.zena, head}, 1};
    copy_text_field(cell->value.firma, field_text(m.firma));
    copy_text_field(cell->value.marka, field_text(m.marka));
    head = node_ptr::adopt(cell);
}

std::optional<node> stack::pop() {
    if (empty())
        return std::nullopt;
    std::optional<node> taken(*head);
    head = taken->next;
    return taken;
}

std::optional<node> stack::top() {
    if (!head)
        return std::nullopt;
    return *head;
}

bool stack::empty() { return !head; }

void stack::clear() {
    if (empty())
        return;
    // Stops after the bottom node, whose copy links to nothing.
    while (auto taken = pop())
        if (!taken->next)
            break;
}

monitor record_of(const node& n) {
    monitor m;
    std::memcpy(m.firma, n.firma, sizeof m.firma);
    std::memcpy(m.marka, n.marka, sizeof m.marka);
    m.chastota = n.chastota;
    m.zena = n.zena;
    return m;
}

std::optional<node> stack::find(std::int32_t price) {
    if (!head)
        return std::nullopt;
    const node* at = head.get();
    while (at->next && at->zena != price)
        at = at->next.get();
    return *at;
}
