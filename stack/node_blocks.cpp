#include "node_blocks.h"

void node_blocks::give_back() noexcept {
    while (first_)
        drop_one();
}
