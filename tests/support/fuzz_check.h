#pragma once

// The check the fuzzers stop on.

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Stops the fuzzer with the input in hex when a check fails, so libFuzzer saves it.
inline void Check(bool ok, const char* what, std::string_view input) {
    if (ok)
        return;
    std::fprintf(stderr, "%s; input (%zu bytes):", what, input.size());
    for (const unsigned char c : input)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}
