#pragma once

// monitor, one record: maker, model, frequency and price.

#include "text_field.h"

#include <cstdint>

// One monitor as the user types it in. The text fields hold at most 9 characters of the window's
// 8-bit code page, one byte each, then NULs; copy_text_field keeps to that bound.
struct monitor {
    char firma[text_field_size]; // the maker
    char marka[text_field_size]; // the model
    std::int32_t chastota;       // the frequency
    std::int32_t zena;           // the price
};
