#pragma once

// A watch that ends a start which hangs, as one does on a display that never answers or when
// a thread Qt waits on could not be made for want of memory.

#include "application/StartFailure.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class QObject;
class QWindow;

// While it lives, a start still going after limitSeconds ends the program with status 1 and a
// line on stderr that says why. Made with too little memory for even its own thread, it ends
// the program at once with the line about memory; a trap, an abort or a segmentation fault
// until the main window has been exposed and painted (where a library meets a failed
// allocation) ends it with that line too, when the address space has run short. Qt's report that
// its connection to the X server broke for want of memory ends the program with that line, in place
// of Qt's own exit, until the main window has been exposed and painted; so does a std::bad_alloc
// that no thread caught.
class StartWatch {
public:
    static constexpr int limitSeconds = 6;

    explicit StartWatch(const StartContext& start);
    ~StartWatch();
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    // Called once the event loop runs: the start no longer hangs, and is over once mainWindow
    // has been exposed and painted.
    void EventLoopRuns(QWindow* mainWindow);

    // Called as a box is to be shown before the start has ended: Qt, where an allocation failed
    // inside it, can hang making the box (a lock it never released), so the watch on a hang
    // goes on until a window, the box, has been exposed.
    void WatchUntilAWindowIsExposed();

    // Call only inside a catch block: until the main window of a watched start has been
    // painted, ends the program with the memory line when the exception is std::bad_alloc.
    static void EndIfOutOfMemory() noexcept;

private:
    static void* Watch(void* self);
    void EndHangWatch();

    // Made before the watch starts, so giving up needs no memory but the probe's.
    const std::string memoryLine_;
    const std::string hangLine_;
    std::mutex lock_;
    std::condition_variable finished_;
    bool done_ = false;
    bool joined_ = false;
    pthread_t thread_{};
    std::unique_ptr<QObject> exposureFilter_;
    std::unique_ptr<QObject> boxExposureFilter_;
};
