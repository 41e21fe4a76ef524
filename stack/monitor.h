#pragma once

#include <cstdint>

// One monitor as the user types it in. The text fields hold at most 9 characters of the window's
// 8-bit code page, one byte each, then NULs; copy_text_field keeps to that bound.
struct monitor {
    char firma[10];
    char marka[10];
    std::int32_t chastota;
    std::int32_t zena;
};
