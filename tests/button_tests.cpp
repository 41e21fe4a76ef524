/*
 * Sends simulated mouse and key input to a TButton in a shown window, and checks both when OnClick
 * runs and where an exception thrown by it ends up. With Application->OnException set, the
 * exception is expected there; with none, ShowException is expected to open a message box.
 * Application is shared by the tests, so those that depend on OnException set or clear it first.
 */
#include "application/TApplication.h"
#include "controls/TButton.h"
#include "text/Conversions.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// A shown window holding one button, so input reaches it as it would on screen.
class ButtonWindow {
public:
    ButtonWindow() : button(new TButton(&window)) {
        button->setText("Push");
        button->setGeometry(10, 10, 80, 30);
        window.resize(200, 100);
        window.show();
    }

    // Declared before button, whose initializer needs the window already constructed.
    QWidget window;
    TButton* const button;
};

TEST(ButtonClick, EveryInputRouteRunsOnClick) {
    const struct {
        const char* route;
        std::function<void(TButton*)> click;
        int clicks;
    } routes[] = {
        {"mouse", [](TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }, 1},
        {"space key", [](TButton* button) { QTest::keyClick(button, Qt::Key_Space); }, 1},
        {"return key", [](TButton* button) { QTest::keyClick(button, Qt::Key_Return); }, 1},
        {"keypad enter",
         [](TButton* button) { QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier); }, 1},
        {"return held down",
         [](TButton* button) {
             QTest::keyPress(button, Qt::Key_Return);
             for (int repeat = 0; repeat < 3; ++repeat) {
                 // The last argument marks an auto-repeat, so one press, three repeats and one
                 // release must count as one click.
                 QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
                 QApplication::sendEvent(button, &again);
             }
             QTest::keyRelease(button, Qt::Key_Return);
         },
         1},
        {"press released off the button",
         [](TButton* button) {
             QTest::mousePress(button, Qt::LeftButton);
             // The point is relative to the button, so the release lands above and to the left of
             // it.
             QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
         },
         0},
    };
    ButtonWindow ui;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ui.window));
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        int clicks = 0;
        // Set anew for each route, so a handler that refers to an earlier pass's clicks never
        // runs.
        ui.button->OnClick = [&clicks] { ++clicks; };
        route.click(ui.button);
        EXPECT_EQ(clicks, route.clicks);
    }
}

struct ShownException {
    AnsiString message;
    bool convertError;

    bool operator==(const ShownException&) const = default;
};

TEST(ButtonClick, ExceptionFromOnClickIsShownAndTheLoopGoesOn) {
    const struct {
        std::function<void()> handler;
        ShownException shown;
    } throwing[] = {
        {[] { StrToInt("abc"); }, {"'abc' is not a valid integer value", true}},
        {[] { throw std::runtime_error("stack is empty"); }, {"stack is empty", false}},
        {[] { throw std::bad_alloc(); }, {"Out of memory", false}},
        {[] { throw 42; }, {"Unknown error", false}},
    };
    std::vector<ShownException> shown;
    Application->OnException = [&shown](const Exception& e) {
        // The handler gets the base type, so a dynamic_cast is what tells a conversion error from
        // the others.
        shown.push_back({e.Message, dynamic_cast<const EConvertError*>(&e) != nullptr});
    };
    ButtonWindow ui;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ui.window));

    QEventLoop loop;
    bool workingClickRan = false;
    // Fires once exec is running, so the throwing clicks are handled inside the loop, which has to
    // survive them.
    QTimer::singleShot(0, &loop, [&] {
        for (const auto& c : throwing) {
            ui.button->OnClick = c.handler;
            QTest::mouseClick(ui.button, Qt::LeftButton);
        }
        // Posted from here, so it runs in a later pass of the loop.
        QTimer::singleShot(0, &loop, [&] {
            ui.button->OnClick = [&workingClickRan] { workingClickRan = true; };
            QTest::mouseClick(ui.button, Qt::LeftButton);
            loop.quit();
        });
    });
    loop.exec();
    // Cleared before the ASSERT below can leave the test, since the handler refers to the local
    // shown.
    Application->OnException = nullptr;

    // Checked first and fatally, because the loop below indexes throwing by the positions in
    // shown.
    ASSERT_EQ(shown.size(), std::size(throwing));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], throwing[i].shown) << shown[i].message;
    }
    EXPECT_TRUE(workingClickRan);
}

TEST(ShowException, WithoutOnExceptionOpensAModalErrorBox) {
    Application->OnException = nullptr;
    QObject guard; // drops the check if ShowException returns without a box
    bool boxWasModal = false;
    QString title;
    QString text;
    QImage icon;
    // Queued before the call because ShowException is expected to block in the box's own event
    // loop, which then runs this check.
    QTimer::singleShot(0, &guard, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box != nullptr && box->isVisible()) {
                // Read while the box is still open; closing it ends the modal loop and lets
                // ShowException return.
                boxWasModal = QApplication::activeModalWidget() == box;
                title = box->windowTitle();
                text = box->text();
                icon = box->iconPixmap().toImage();
                box->close();
            }
        }
    });
    const EConvertError error("'x' is not a valid integer value");
    Application->ShowException(&error);

    EXPECT_TRUE(boxWasModal);
    EXPECT_EQ(title, "monitor-stack");
    EXPECT_EQ(text, "'x' is not a valid integer value");
    // The picture Qt's own critical box shows.
    const QMessageBox critical(QMessageBox::Critical, "", "", QMessageBox::Ok);
    // Two null images compare equal, so the next check alone could pass with no icon at all.
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon, critical.iconPixmap().toImage());
}

} // namespace
