#include "application/StartWatch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void GiveUp(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // _Exit: the main thread is stuck inside Qt, whose objects no destructor may touch.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

StartWatch::StartWatch(const StartContext& start)
    : memoryLine_(StartHangLine(start, true, limitSeconds).toStdString()),
      hangLine_(StartHangLine(start, false, limitSeconds).toStdString()) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Far less than the default 8 MiB, so the watch starts where the start itself would not.
    pthread_attr_setstacksize(&attributes, 256 << 10);
    const int failed = pthread_create(&thread_, &attributes, &StartWatch::Watch, this);
    pthread_attr_destroy(&attributes);
    if (failed != 0)
        GiveUp(memoryLine_);
}

StartWatch::~StartWatch() {
    {
        const std::lock_guard guard(lock_);
        done_ = true;
    }
    finished_.notify_one();
    pthread_join(thread_, nullptr);
}

void* StartWatch::Watch(void* self) {
    auto& watch = *static_cast<StartWatch*>(self);
    std::unique_lock guard(watch.lock_);
    if (!watch.finished_.wait_for(guard, std::chrono::seconds(limitSeconds),
                                  [&watch] { return watch.done_; }))
        GiveUp(AddressSpaceShort() ? watch.memoryLine_ : watch.hangLine_);
    return nullptr;
}
