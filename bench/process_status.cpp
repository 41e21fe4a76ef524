/*
 * Scans the kernel's status text for the line starting with the field's name and colon, then
 * parses its number.
 */
#include "process_status.h"

#include <cstdlib>
#include <fstream>
#include <string>

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}
