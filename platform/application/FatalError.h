#pragma once

// How the program ends when an error cannot be shown: a line on stderr and status 1.

// Writes "monitor-stack: message" on stderr and ends the program with status 1 at once, running
// no destructor: what would run them may be what has no memory left. Takes no memory itself.
[[noreturn]] void EndWithError(const char* message) noexcept;

// Call only inside a catch block: EndWithError with what the exception being handled says
// ("Out of memory" for std::bad_alloc).
[[noreturn]] void EndWithCurrentException() noexcept;

// Makes an exception that nothing caught, on any thread (Qt's threads end the program through
// std::terminate), end the program through EndWithError instead of aborting.
void EndWithErrorOnUncaughtException();

// Makes Qt's report that its connection to the X server broke for want of memory end the
// program through EndWithError ("Out of memory"), in place of Qt's own exit, whose line asks
// whether the X server died.
void EndWithErrorOnConnectionLostForMemory();
