#pragma once

// A watch that ends a start which hangs, as one does on a display that never answers or when
// a thread Qt waits on could not be made for want of memory.

#include "application/StartFailure.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <string>

// While it lives, a start still going after limitSeconds ends the program with status 1 and a
// line on stderr that says why. Made with too little memory for even its own thread, it ends
// the program at once with the line about memory; an abort or a segmentation fault while it
// lives (where a library meets a failed allocation) ends it with that line too, when the
// address space has run short.
class StartWatch {
public:
    static constexpr int limitSeconds = 6;

    explicit StartWatch(const StartContext& start);
    ~StartWatch();
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

private:
    static void* Watch(void* self);

    // Made before the watch starts, so giving up needs no memory but the probe's.
    const std::string memoryLine_;
    const std::string hangLine_;
    std::mutex lock_;
    std::condition_variable finished_;
    bool done_ = false;
    pthread_t thread_{};
};
