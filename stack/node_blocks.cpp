#include "node_blocks.h"

void node_blocks::give_back() noexcept {
    while (kept_ > 0)
        drop_one();
}
