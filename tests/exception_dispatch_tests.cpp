/*
 * Checks what becomes of exceptions that leave an event handler or a thread. Throwing objects
 * raise them from inside Qt's event delivery, either queued with PostTo or at once with SendTo,
 * and Application->OnException stands in for the error box and records the messages. Application
 * is shared, so the tests that set the hook in this process reset it before the locals it captures
 * go away. The cases that end the program run as death tests in a child process.
 */
#include "application/TApplication.h"
#include "text/Conversions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// An object whose every event runs a handler, as a widget's event handler would.
class Throwing : public QObject {
public:
    explicit Throwing(std::function<void()> handler) : handler_(std::move(handler)) {}

    // Runs the handler for whatever event arrives, not just those posted here. A throwing handler
    // leaves through Qt's delivery code and never reaches the return.
    bool event(QEvent*) override {
        handler_();
        return true;
    }

private:
    std::function<void()> handler_;
};

void PostTo(QObject* receiver) {
    // The event is on the heap because postEvent takes ownership and deletes it after delivery;
    // sendEvent below does not, so there it can live on the stack.
    QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
}

void SendTo(QObject* receiver) {
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(receiver, &event);
}

TEST(ExceptionDispatch, WhatAnEventHandlerThrowsIsShownAndTheLoopGoesOn) {
    // Each handler with the message expected for it: an exception's own text, a fixed text for
    // bad_alloc, and another for a thrown value that is not an exception object.
    const std::vector<std::pair<std::function<void()>, AnsiString>> throwing = {
        {[] { StrToInt("abc"); }, "'abc' is not a valid integer value"},
        {[] { throw std::runtime_error("stack is empty"); }, "stack is empty"},
        {[] { throw std::bad_alloc(); }, "Out of memory"},
        {[] { throw 42; }, "Unknown error"},
    };
    std::vector<AnsiString> shown;
    Application->OnException = [&shown](const Exception& e) { shown.push_back(e.Message); };
    // Kept until the loop has run, since Qt drops the events still queued for an object that is
    // destroyed.
    std::vector<std::unique_ptr<Throwing>> receivers;
    for (const auto& [handler, message] : throwing) {
        receivers.push_back(std::make_unique<Throwing>(handler));
        PostTo(receivers.back().get());
    }
    QEventLoop loop;
    // Posted after the four throwing events and delivered in that order, so the loop can quit only
    // if it survived all four.
    Throwing last([&loop] { loop.quit(); });
    PostTo(&last);
    loop.exec();
    Application->OnException = nullptr;

    ASSERT_EQ(shown.size(), throwing.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], throwing[i].second);
}

TEST(ExceptionDispatch, OutOfMemoryWhileItsBoxIsOpenIsNotShownAgain) {
    std::vector<AnsiString> shown;
    Throwing outOfMemory([] { throw std::bad_alloc(); });
    // The first message sends a second bad_alloc from inside the hook, which must add nothing to
    // shown. The size check keeps the later message from nesting another.
    Application->OnException = [&](const Exception& e) {
        shown.push_back(e.Message);
        // As if painting the box ran out too.
        if (shown.size() == 1)
            SendTo(&outOfMemory);
    };
    SendTo(&outOfMemory);
    EXPECT_EQ(shown, std::vector<AnsiString>{"Out of memory"});
    // Once the box is closed, the next one is shown.
    SendTo(&outOfMemory);
    Application->OnException = nullptr;
    EXPECT_EQ(shown, (std::vector<AnsiString>{"Out of memory", "Out of memory"}));
}

// Where no box can be shown, the program ends with the message and status 1, never an abort.
class ThrowingThread : public QThread {
public:
    explicit ThrowingThread(bool inEventHandler) : inEventHandler_(inEventHandler) {}

    void run() override {
        if (!inEventHandler_)
            throw std::bad_alloc();
        // Made inside run, so it belongs to this thread and its event is delivered by the exec
        // below, not by the GUI thread's loop.
        Throwing receiver([] { throw std::bad_alloc(); });
        PostTo(&receiver);
        exec();
    }

private:
    bool inEventHandler_;
};

class NoBoxCanBeShown : public ::testing::Test {
protected:
    // In this style the child starts the test program afresh instead of going on from a bare fork,
    // which matters when threads are running.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(NoBoxCanBeShown, WhenShowingTheBoxRunsOutOfMemoryToo) {
    EXPECT_EXIT(
        {
            Application->OnException = [](const Exception&) { throw std::bad_alloc(); };
            Throwing receiver([] { StrToInt("abc"); });
            SendTo(&receiver);
        },
        ::testing::ExitedWithCode(1), "monitor-stack: Out of memory\n");
}

// Qt would exit with a line that asks whether the X server died.
TEST_F(NoBoxCanBeShown, WhenTheConnectionToTheXServerBreaksForWantOfMemory) {
    // The warning itself must end the program. The closing $ requires the message to be the last
    // output, so no line of Qt's may follow it.
    EXPECT_EXIT(qWarning("The X11 connection broke (error 3). Did the X11 server die?"),
                ::testing::ExitedWithCode(1), "monitor-stack: Out of memory\n$");
}

TEST_F(NoBoxCanBeShown, OffTheGuiThread) {
    for (const bool inEventHandler : {false, true}) {
        SCOPED_TRACE(inEventHandler ? "an event handler on the thread's loop" : "the thread's run");
        // The program must exit while wait is still blocking; if the statement ran to its end, the
        // death test would fail.
        EXPECT_EXIT(
            {
                ThrowingThread thread(inEventHandler);
                thread.start();
                thread.wait();
            },
            ::testing::ExitedWithCode(1), "monitor-stack: Out of memory\n");
    }
}

} // namespace
