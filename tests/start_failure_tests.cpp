#include "application/StartFailure.h"

#include <gtest/gtest.h>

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
    const char* display;
    QString platform;
    QString fatal;
    QString line;
    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class StartFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(StartFailure, NamesWhatFailed) {
    const Failure& f = GetParam();
    EXPECT_EQ(StartFailureLine("prog", DisplayFailed(f.messages), f.display, f.platform, f.fatal),
              f.line);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, StartFailure,
    ::testing::Values(
        Failure{"no_server",
                {noConnection, foundButNotLoaded},
                ":47",
                "xcb",
                noPluginFatal,
                "prog: no display could be opened (DISPLAY=:47)"},
        Failure{"display_unset",
                {noConnection, foundButNotLoaded},
                nullptr,
                "",
                noPluginFatal,
                "prog: no display could be opened (DISPLAY is not set)"},
        // A display is set, but the plugin asked for is not there.
        Failure{"no_such_plugin",
                {notFound},
                ":47",
                "bogus",
                noPluginFatal,
                "prog: the Qt platform plugin \"bogus\" could not be started; the platform "
                "plugins there are: minimal, offscreen, xcb"},
        // Found, and its library would not load: not the display's fault.
        Failure{"plugin_not_loaded",
                {foundButNotLoaded},
                ":47",
                "",
                noPluginFatal,
                "prog: the Qt platform plugin could not be started; the platform plugins there "
                "are: minimal, offscreen, xcb"},
        // A plugin that stops the program itself, with a text of its own.
        Failure{"plugin_own_fatal",
                {},
                ":47",
                "eglfs",
                "Could not find DRM device!\n",
                "prog: the Qt platform plugin \"eglfs\" could not be started: Could not find "
                "DRM device!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
