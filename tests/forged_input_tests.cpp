#include "application/ForgedInputFilter.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// X's event codes, as the protocol numbers them.
enum : std::uint8_t {
    keyPress = 2,
    keyRelease = 3,
    buttonPress = 4,
    buttonRelease = 5,
    motionNotify = 6,
    enterNotify = 7,
    configureNotify = 22,
    selectionNotify = 31,
    clientMessage = 33,
};
constexpr std::uint8_t sentWithSendEvent = 0x80;

// Whether the filter drops an X event of that type, its other 31 bytes zero.
bool Dropped(ForgedInputFilter& filter, std::uint8_t type) {
    std::array<std::uint8_t, 32> event{};
    event[0] = type;
    return filter.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), event.data(),
                                    nullptr);
}

TEST(ForgedInputFilter, DropsSentInputOnly) {
    ForgedInputFilter filter;
    for (const std::uint8_t input :
         {keyPress, keyRelease, buttonPress, buttonRelease, motionNotify, enterNotify}) {
        EXPECT_TRUE(Dropped(filter, input | sentWithSendEvent)) << int(input);
        EXPECT_FALSE(Dropped(filter, input)) << "the server's own " << int(input);
    }
    // A window manager's close request, a clipboard owner's reply and ICCCM's synthetic
    // ConfigureNotify come with SendEvent by design.
    for (const std::uint8_t needed : {clientMessage, selectionNotify, configureNotify})
        EXPECT_FALSE(Dropped(filter, needed | sentWithSendEvent)) << int(needed);
    // Events of other platforms are not looked into.
    std::array<std::uint8_t, 32> sentKey{keyPress | sentWithSendEvent};
    EXPECT_FALSE(filter.nativeEventFilter(QByteArrayLiteral("windows_generic_MSG"), sentKey.data(),
                                          nullptr));
}

} // namespace
