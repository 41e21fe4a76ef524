#pragma once

#include <cstdint>

// One monitor as the user types it in. The text fields hold at most 9 bytes of UTF-8 and a NUL;
// fill them with copy_text_field.
struct monitor {
    char firma[10];
    char marka[10];
    std::int32_t chastota;
    std::int32_t zena;
};
