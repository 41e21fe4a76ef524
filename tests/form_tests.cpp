#include "application/ScreenPlacement.h"
#include "application/TApplication.h"
#include "application/TForm.h"
#include "controls/TButton.h"
#include "controls/TEdit.h"
#include "grid/TStringGrid.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

// Builds controls the way a compiled Qt Designer layout does, the grid inside a panel.
void BuildProbeLayout(QWidget* form) {
    form->setObjectName("ProbeForm");
    form->resize(300, 200);
    auto* panel = new QWidget(form);
    panel->setObjectName("Panel1");
    auto* grid = new TStringGrid(panel);
    grid->setObjectName("StringGrid1");
    auto* button = new TButton(form);
    button->setObjectName("Button1");
}

// Where the form under construction looks for its own pointer, as window code reads its
// global form pointer in OnCreate.
class ProbeForm;
ProbeForm* const* pointerReadInOnCreate = nullptr;

class ProbeForm : public TForm {
public:
    ProbeForm() : TForm(LoadLayout<ProbeLayout>) {
        OnCreate = [this] { pointerSeenInOnCreate = *pointerReadInOnCreate; };
    }

    TStringGrid* const StringGrid1 = Find<TStringGrid>("StringGrid1");
    TButton* const Button1 = Find<TButton>("Button1");
    ProbeForm* pointerSeenInOnCreate = nullptr;

private:
    struct ProbeLayout {
        void setupUi(QWidget* form) { BuildProbeLayout(form); }
    };
};

ProbeForm* CreateProbeForm() {
    ProbeForm* form = nullptr;
    pointerReadInOnCreate = &form;
    Application->CreateForm(&form);
    return form;
}

// Runs the application; a watchdog ends a Run that would never return, so that fault fails the
// test instead of hanging it. True when the watchdog was not needed.
bool RunReturnsByItself() {
    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&watchdogFired] {
        watchdogFired = true;
        QCoreApplication::quit();
    });
    watchdog.start(std::chrono::seconds(10));
    Application->Run();
    return !watchdogFired;
}

TEST(CreateForm, SetsThePointerBeforeOnCreateAndTheFirstFormIsMain) {
    ProbeForm* first = CreateProbeForm();
    ProbeForm* second = CreateProbeForm();

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->pointerSeenInOnCreate, first);
    EXPECT_EQ(second->pointerSeenInOnCreate, second);
    EXPECT_EQ(Application->MainForm, first);
    EXPECT_EQ(first->StringGrid1->objectName(), "StringGrid1");
    EXPECT_EQ(first->Button1->parent(), first);
}

TEST(FormFind, MissingOrMistypedControlThrowsNamingIt) {
    const TForm form(BuildProbeLayout);
    for (const char* name : {"Edit1", "Button1", "Panel1"}) {
        SCOPED_TRACE(name);
        try {
            form.Find<TEdit>(name);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(Run, ClosingTheMainFormEndsTheLoop) {
    const struct {
        const char* route;
        std::function<void(TForm*)> close;
    } routes[] = {
        {"Close", [](TForm* form) { form->Close(); }},
        {"window close control", [](TForm* form) { form->windowHandle()->close(); }},
    };
    CreateProbeForm();
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        TForm* mainForm = Application->MainForm;
        QTimer::singleShot(0, mainForm, [&] { route.close(mainForm); });
        EXPECT_TRUE(RunReturnsByItself());
        EXPECT_FALSE(mainForm->isVisible());
    }
}

TEST(Run, ClosingAnotherFormKeepsTheLoopRunning) {
    CreateProbeForm();
    ProbeForm* other = CreateProbeForm();
    other->show();
    QObject guard; // drops the second step if Run has already ended
    bool mainFormClosed = false;
    QTimer::singleShot(0, &guard, [&] {
        other->Close();
        // Posted from here, so it runs only if the loop goes on to another pass.
        QTimer::singleShot(0, &guard, [&mainFormClosed] {
            mainFormClosed = true;
            Application->MainForm->Close();
        });
    });
    EXPECT_TRUE(RunReturnsByItself());
    EXPECT_TRUE(mainFormClosed);
}

TEST(ProgramEnd, ExitsCleanlyAfterRunningAForm) {
    // A fresh process, like the program: main's Initialize, a form, Run, then static teardown.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CreateProbeForm();
            QTimer::singleShot(0, Application->MainForm, [] { Application->MainForm->Close(); });
            std::exit(RunReturnsByItself() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProgramEnd, ExitFromANestedLoopLeavesTheFormsAlone) {
    // As Qt's exit(1) on losing the display with an error box open: the box lives on the stack
    // of the handler that opened it, as a child of the form, so destroying the form then would
    // free it a second time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CreateProbeForm();
            QTimer::singleShot(0, Application->MainForm, [] {
                QWidget box(Application->MainForm);
                QTimer::singleShot(0, [] { std::exit(3); });
                QEventLoop().exec();
            });
            Application->Run();
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(PlaceOnScreen, MovesTheFrameAsLittleAsNeededOrKeepsItsTopLeftCornerVisible) {
    const QRect screen(0, 0, 1024, 768);
    const struct {
        const char* name;
        QRect frame;
        QRect available;
        QPoint placed;
    } cases[] = {
        {"fits", {119, 73, 465, 496}, screen, {119, 73}},
        {"fits exactly", {0, 0, 1024, 768}, screen, {0, 0}},
        {"past the bottom", {119, 73, 465, 744}, screen, {119, 24}},
        {"past the right", {700, 73, 465, 496}, screen, {559, 73}},
        {"past the top left", {-30, -5, 465, 496}, screen, {0, 0}},
        {"taller than the screen", {119, 73, 930, 992}, screen, {94, 0}},
        {"larger both ways", {119, 73, 1100, 800}, screen, {0, 0}},
        {"an area that does not start at 0", {119, 73, 465, 496}, {200, 30, 600, 500}, {200, 34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceOnScreen(c.frame, c.available), c.placed);
    }
}

TEST(KeepFramedEdgeOnScreen, MovesAFrameOnTheTopOrLeftEdgeInByAPixelAtScalesOtherThanOne) {
    const QRect area(0, 20, 1024, 748);
    const struct {
        QPoint placed;
        qreal scale;
        QPoint kept;
    } cases[] = {
        {{0, 20}, 1, {0, 20}},
        {{0, 20}, 1.75, {1, 21}},
        {{0, 20}, 3, {1, 21}},
        {{0, 94}, 2, {1, 94}},
        {{119, 20}, 1.5, {119, 21}},
        {{119, 73}, 3, {119, 73}}, // away from the edges: where the layout puts it
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepFramedEdgeOnScreen(c.placed, area, c.scale), c.kept)
            << c.placed.x() << "," << c.placed.y() << " at " << c.scale;
}

TEST(FormPosition, ALayoutPastTheScreensEdgeIsMovedOntoItAndOneThatFitsStays) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(available.contains(QRect(119, 73, 465, 496))) << "the test screen is too small";
    const TForm fits([](QWidget* form) {
        form->resize(465, 496);
        form->move(119, 73);
    });
    const TForm past([](QWidget* form) {
        form->resize(465, 496);
        form->move(100000, 73);
    });
    EXPECT_EQ(fits.pos(), QPoint(119, 73));
    EXPECT_EQ(past.pos(), QPoint(available.right() + 1 - 465, 73));
}

} // namespace
