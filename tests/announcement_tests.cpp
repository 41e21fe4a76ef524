/*
 * Checks what a screen reader is told after commands are given to the window. Each case starts
 * from an empty announcement, runs its steps in order, then compares the accessible name of the
 * form's Announcer with the expected text. What is announced between the steps is not compared, so
 * a case speaks for its last result alone.
 */
#include "application/Announcer.h"
#include "window_fixture.h"

#include <QAccessible>

namespace {

enum class Step { Add, BadAdd, Delete, Clear, Search200, Search700 };

// PrintTo is a friend so that GoogleTest finds it by argument-dependent lookup and prints a case's
// name instead of its bytes.
struct AnnouncementCase {
    const char* name;
    std::vector<Step> steps;
    const char* announced; // what a screen reader is told after the last step
    friend void PrintTo(const AnnouncementCase& c, std::ostream* os) { *os << c.name; }
};

class Announcement : public WindowTest, public ::testing::WithParamInterface<AnnouncementCase> {
protected:
    // Looked up anew at each call; null means the form has no Announcer or Qt has no interface for
    // it.
    static QAccessibleInterface* Announced() {
        return QAccessible::queryAccessibleInterface(Form1->findChild<Announcer*>());
    }

    static void Run(Step step) {
        switch (step) {
        case Step::Add:
            Add("AMD", "Athlon", "3000", "200");
            break;
        case Step::BadAdd:
            // The frequency x is not a number, so this add is meant to fail and leave the earlier
            // announcement standing.
            Add("AMD", "Athlon", "x", "200");
            break;
        case Step::Delete:
            Click(Form1->Button2);
            break;
        case Step::Clear:
            Click(Form1->Button4);
            break;
        case Step::Search200:
        case Step::Search700:
            Type(Form1->Edit5, step == Step::Search200 ? "200" : "700");
            Click(Form1->Button3);
            break;
        }
    }
};

TEST_P(Announcement, TellsTheResultOfTheLastCommand) {
    ASSERT_NE(Announced(), nullptr);
    EXPECT_EQ(Announced()->role(), QAccessible::Notification);
    // Empty before the first step, so the text compared at the end comes from the steps.
    EXPECT_EQ(Announced()->text(QAccessible::Name), "");
    for (const Step step : GetParam().steps)
        Run(step);
    EXPECT_EQ(Announced()->text(QAccessible::Name), QString::fromUtf8(GetParam().announced));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Announcement,
    ::testing::Values(
        AnnouncementCase{"add", {Step::Add}, "записей в стеке: 1"},
        AnnouncementCase{"three_adds_then_delete",
                         {Step::Add, Step::Add, Step::Add, Step::Delete},
                         "записей в стеке: 2"},
        AnnouncementCase{"last_delete", {Step::Add, Step::Delete}, "стек пуст"},
        AnnouncementCase{"delete_on_empty", {Step::Delete}, "стек пуст"},
        AnnouncementCase{"clear", {Step::Add, Step::Add, Step::Clear}, "стек пуст"},
        AnnouncementCase{
            "failed_add_keeps_the_last", {Step::Add, Step::BadAdd}, "записей в стеке: 1"},
        AnnouncementCase{"found", {Step::Add, Step::Search200}, "AMD Athlon3000''"},
        AnnouncementCase{"not_found", {Step::Add, Step::Search700}, "нет такого монитора"},
        AnnouncementCase{"search_after_add", {Step::Search200, Step::Add}, "записей в стеке: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
