#include "application/StartWatch.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The memory line of the live watch, for the abort handler.
const std::string* abortLine = nullptr;
struct sigaction abortBefore {};
struct sigaction faultBefore {};

// A library that aborts when an allocation fails (GLib does), or uses the null it got (Qt's
// xcb plugin does), ends the start with the memory line instead, when memory is what ran out.
void OnAbort(int signal) {
    if (abortLine != nullptr && AddressSpaceShort()) {
        [[maybe_unused]] ssize_t written =
            write(STDERR_FILENO, abortLine->data(), abortLine->size());
        written = write(STDERR_FILENO, "\n", 1);
        _exit(EXIT_FAILURE);
    }
    sigaction(signal, signal == SIGABRT ? &abortBefore : &faultBefore, nullptr);
    std::raise(signal);
}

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
    abortLine = &memoryLine_;
    struct sigaction onAbort {};
    onAbort.sa_handler = OnAbort;
    sigaction(SIGABRT, &onAbort, &abortBefore);
    sigaction(SIGSEGV, &onAbort, &faultBefore);
}

StartWatch::~StartWatch() {
    sigaction(SIGABRT, &abortBefore, nullptr);
    sigaction(SIGSEGV, &faultBefore, nullptr);
    abortLine = nullptr;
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
