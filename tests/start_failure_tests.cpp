#include "application/StartFailure.h"
#include "application/StartWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Qt 6's own texts, as it writes them when no platform plugin can start.
const QString noPluginFatal = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: minimal, offscreen, xcb.\n");
const HeldQtMessage noConnection{QtWarningMsg, "qt.qpa.xcb",
                                 QStringLiteral("could not connect to display :47")};
const HeldQtMessage foundButNotLoaded{
    QtWarningMsg, "qt.qpa.plugin",
    QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
                   "found.")};
const HeldQtMessage notFound{QtWarningMsg, "qt.qpa.plugin",
                             QStringLiteral("Could not find the Qt platform plugin \"bogus\" "
                                            "in \"\"")};

struct Failure {
    const char* name;
    QList<HeldQtMessage> messages;
    bool addressSpaceShort;
    QString displayTried;
    QString platform;
    QString fatal;
    QString line;
    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class StartFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(StartFailure, NamesWhatFailed) {
    const Failure& f = GetParam();
    const StartContext start{"prog", f.displayTried, f.platform, "address space limited to 80 MiB"};
    EXPECT_EQ(StartFailureLine(start, FailureCause(f.messages, f.addressSpaceShort), f.fatal),
              f.line);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, StartFailure,
    ::testing::Values(
        Failure{"no_server",
                {noConnection, foundButNotLoaded},
                false,
                "DISPLAY=:47",
                "xcb",
                noPluginFatal,
                "prog: no display could be opened (DISPLAY=:47)"},
        Failure{"no_server_named_by_argument",
                {noConnection, foundButNotLoaded},
                false,
                "-display :99999",
                "",
                noPluginFatal,
                "prog: no display could be opened (-display :99999)"},
        // The plugin's library could not be loaded because the address space ran out.
        Failure{"memory",
                {foundButNotLoaded},
                true,
                "DISPLAY=:47",
                "",
                noPluginFatal,
                "prog: not enough memory to start (address space limited to 80 MiB)"},
        Failure{"display_unset",
                {noConnection, foundButNotLoaded},
                false,
                "DISPLAY is not set",
                "",
                noPluginFatal,
                "prog: no display could be opened (DISPLAY is not set)"},
        // A display is set, but the plugin asked for is not there.
        Failure{"no_such_plugin",
                {notFound},
                false,
                "DISPLAY=:47",
                "bogus",
                noPluginFatal,
                "prog: the Qt platform plugin \"bogus\" could not be started; the platform "
                "plugins there are: minimal, offscreen, xcb"},
        // Found, and its library would not load: not the display's fault.
        Failure{"plugin_not_loaded",
                {foundButNotLoaded},
                false,
                "DISPLAY=:47",
                "",
                noPluginFatal,
                "prog: the Qt platform plugin could not be started; the platform plugins there "
                "are: minimal, offscreen, xcb"},
        // A plugin that stops the program itself, with a text of its own.
        Failure{"plugin_own_fatal",
                {},
                false,
                "DISPLAY=:47",
                "eglfs",
                "Could not find DRM device!\n",
                "prog: the Qt platform plugin \"eglfs\" could not be started: Could not find "
                "DRM device!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's xcb plugin takes -display (or --display) over DISPLAY; the line names what it tried.
TEST(StartContext, NamesTheDisplayFromTheArgumentOverDisplay) {
    const QByteArray saved = qgetenv("DISPLAY");
    const bool wasSet = qEnvironmentVariableIsSet("DISPLAY");
    struct Case {
        std::vector<const char*> arguments;
        const char* display;
        const char* tried;
    };
    const Case cases[] = {
        {{"prog", "-display", ":99999"}, ":236", "-display :99999"},
        {{"prog", "--display", ":7", "-platform", "xcb"}, ":236", "-display :7"},
        {{"prog", "-platform", "xcb"}, ":236", "DISPLAY=:236"},
        // An option with no value after it is not one.
        {{"prog", "-display"}, ":236", "DISPLAY=:236"},
        {{"prog"}, nullptr, "DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        if (c.display != nullptr)
            qputenv("DISPLAY", c.display);
        else
            qunsetenv("DISPLAY");
        std::vector<char*> argv;
        for (const char* a : c.arguments)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(StartContextOf("prog", int(argv.size()), argv.data()).displayTried, c.tried)
            << c.arguments.size() << " arguments, DISPLAY " << (c.display ? c.display : "unset");
    }
    if (wasSet)
        qputenv("DISPLAY", saved);
    else
        qunsetenv("DISPLAY");
}

TEST(StartHangLine, NamesMemoryTheDisplayOrThePlugin) {
    const StartContext onX{"prog", "-display :5", "", ""};
    const StartContext elsewhere{"prog", "DISPLAY=:5", "vnc", "address space limited to 100 MiB"};
    EXPECT_EQ(StartHangLine(onX, false, 6),
              "prog: the display did not answer within 6 s (-display :5)");
    EXPECT_EQ(StartHangLine(onX, true, 6), "prog: not enough memory to start");
    EXPECT_EQ(StartHangLine(elsewhere, false, 6),
              "prog: the Qt platform plugin \"vnc\" did not start within 6 s");
    EXPECT_EQ(StartHangLine(elsewhere, true, 6),
              "prog: not enough memory to start (address space limited to 100 MiB)");
}

// Qt ends the program itself after these; only xcb's error 3 says that memory ran out.
TEST(SaysConnectionLostForMemory, KnowsXcbsOutOfMemoryInBothWordings) {
    const struct {
        const char* text;
        bool forMemory;
    } cases[] = {
        {"The X11 connection broke: Out of memory (code 3)", true},
        {"The X11 connection broke (error 3). Did the X11 server die?", true},
        {"The X11 connection broke: I/O error (code 1)", false},
        {"The X11 connection broke (error 1). Did the X11 server die?", false},
        {"The X11 connection broke: Maximum allowed requested length exceeded (code 4)", false},
        {"QImage: out of memory, returning null image", false},
        {"failed to mmap segment from X server (12: Cannot allocate memory)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaysConnectionLostForMemory(QString::fromLatin1(c.text)), c.forMemory) << c.text;
}

const StartContext limitedStart{"prog", "DISPLAY=:47", "", "address space limited to 9 MiB"};
const char* const memoryLine =
    "prog: not enough memory to start \\(address space limited to 9 MiB\\)\n$";
const char* const lostForMemory = "The X11 connection broke (error 3). Did the X11 server die?";
constexpr int passedOn = 3;

// Qt's own handler, as far as these tests see it: it ends with passedOn what reaches it.
void EndWhenPassedOn(QtMsgType, const QMessageLogContext&, const QString&) {
    std::_Exit(passedOn);
}

// While the QApplication is made, Qt's messages are held back; Qt's own exit would drop them.
TEST(StartFailureReport, AConnectionLostForMemoryEndsTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qInstallMessageHandler(EndWhenPassedOn);
            const StartWatch watch(limitedStart);
            const StartFailureReport report(limitedStart);
            qWarning("%s", lostForMemory);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), memoryLine);
}

struct ShownWindow {
    const char* name;
    bool exposed;
    int status;
    const char* output;
    friend void PrintTo(const ShownWindow& w, std::ostream* os) { *os << w.name; }
};

class StartWatchOnTheRunningLoop : public ::testing::TestWithParam<ShownWindow> {};

// The event loop runs, and the connection breaks for want of memory: before the window has been
// exposed and painted that ends the start with the memory line alone; after, Qt's message is
// passed on.
TEST_P(StartWatchOnTheRunningLoop, EndsOnAConnectionLostBeforeTheWindowIsExposed) {
    const ShownWindow& w = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QWindow window;
            qInstallMessageHandler(EndWhenPassedOn);
            StartWatch watch(limitedStart);
            watch.EventLoopRuns(&window);
            if (w.exposed) {
                window.show();
                if (!QTest::qWaitForWindowExposed(&window))
                    std::_Exit(2);
                // The start ends once the expose has been handled.
                QCoreApplication::processEvents();
            }
            qWarning("%s", lostForMemory);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(w.status), w.output);
}

INSTANTIATE_TEST_SUITE_P(Windows, StartWatchOnTheRunningLoop,
                         ::testing::Values(ShownWindow{"NotYetExposed", false, 1, memoryLine},
                                           ShownWindow{"Exposed", true, passedOn, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoxShown {
    const char* name;
    bool shows;
    int status;
    const char* output;
    friend void PrintTo(const BoxShown& b, std::ostream* os) { *os << b.name; }
};

class StartWatchWhileABoxIsMade : public ::testing::TestWithParam<BoxShown> {};

// A box made during the start, as the "Out of memory" box, ends the watch on a hang once it is
// on the screen; one that never gets there, as where Qt hangs on a lock an allocation that
// failed inside it left taken, is ended as a hung start is.
TEST_P(StartWatchWhileABoxIsMade, EndsAStartWhoseBoxIsNeverExposed) {
    const BoxShown& b = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QWindow box;
            StartWatch watch(limitedStart);
            watch.WatchUntilAWindowIsExposed();
            if (b.shows) {
                box.show();
                if (!QTest::qWaitForWindowExposed(&box))
                    std::_Exit(2);
            }
            // As the main thread does where it hangs.
            std::this_thread::sleep_for(std::chrono::seconds(StartWatch::limitSeconds + 1));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(b.status), b.output);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StartWatchWhileABoxIsMade,
    ::testing::Values(BoxShown{"NeverExposed", false, 1,
                               "prog: the display did not answer within 6 s \\(DISPLAY=:47\\)\n$"},
                      BoxShown{"Exposed", true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Limits the address space to what the process maps now and bytes more.
void LimitAddressSpace(std::size_t bytes) {
    QFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    std::size_t mappedKiB = 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmSize:"))
            mappedKiB = line.mid(7).trimmed().split(' ').first().toULong();
    ASSERT_GT(mappedKiB, 0u);
    const rlimit limit{(mappedKiB << 10) + bytes, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

// Qt's xcb plugin goes on without its reader of the display's events when that thread cannot
// start, and the window then waits for good.
TEST(StartFailureReport, AThreadThatCannotStartEndsTheStart) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not apply under AddressSanitizer";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QThread thread;
            const StartFailureReport report(
                {"prog", "DISPLAY=:47", "", "address space limited to 9 MiB"});
            // Room for the line, none for the thread's stack.
            LimitAddressSpace(2 << 20);
            thread.start();
            std::_Exit(thread.isRunning() ? 2 : 3);
        },
        ::testing::ExitedWithCode(1),
        "prog: not enough memory to start \\(address space limited to 9 MiB\\)\n");
}

class StartWatchOnASignal : public ::testing::TestWithParam<int> {};

// GLib traps on a failed allocation (it aborts when that happens again while it reports it), and
// Qt's xcb plugin faults on the null it got.
TEST_P(StartWatchOnASignal, EndsWithTheMemoryLineWhereTheAddressSpaceRanShort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not apply under AddressSanitizer";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const StartWatch watch(limitedStart);
            LimitAddressSpace(2 << 20);
            std::raise(GetParam());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), memoryLine);
}

INSTANTIATE_TEST_SUITE_P(Signals, StartWatchOnASignal, ::testing::Values(SIGTRAP, SIGABRT, SIGSEGV),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Qt's threads end the program through std::terminate; the main thread's start, where no box
// could show what it threw, through EndIfOutOfMemory.
TEST(StartWatch, EndsWithTheMemoryLineOnAnUncaughtBadAlloc) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const StartWatch watch(limitedStart);
            std::thread([] { throw std::bad_alloc(); }).join();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), memoryLine);
    EXPECT_EXIT(
        {
            const StartWatch watch(limitedStart);
            try {
                throw std::runtime_error("not memory");
            } catch (...) {
                StartWatch::EndIfOutOfMemory();
            }
            try {
                throw std::bad_alloc();
            } catch (...) {
                StartWatch::EndIfOutOfMemory();
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), memoryLine);
}

// With room left the signal is not about memory, and ends the program as it would have.
TEST(StartWatch, PassesOnASignalWithRoomLeft) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const StartWatch watch(limitedStart);
            std::raise(SIGTRAP);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTRAP), "");
}

} // namespace
