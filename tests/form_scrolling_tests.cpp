#include "application/FormScrolling.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

// A form as a layout builds it: 300 x 400, a list at the bottom, made first and so first in the
// tab order, then two buttons from the top down; the list is then raised over them, so the
// stacking order differs from the tab order, as in the window. The list has parts of its own
// that take no focus, as a grid has.
struct TallForm {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QListWidget* list = new QListWidget(form.get());
    QPushButton* top = new QPushButton("top", form.get());
    QPushButton* middle = new QPushButton("middle", form.get());

    TallForm() {
        form->resize(300, 400);
        list->setGeometry(10, 300, 280, 95);
        top->setGeometry(10, 10, 80, 25);
        middle->setGeometry(10, 200, 80, 25);
        list->setObjectName("list");
        top->setObjectName("top");
        middle->setObjectName("middle");
        list->raise();
    }
};

TEST(FormScrolling, LeavesAFormThatFitsAsItIs) {
    for (const QSize available : {QSize(300, 400), QSize(1024, 768)}) {
        TallForm f;
        EXPECT_EQ(ScrollWhereLayoutDoesNotFit(f.form.get(), QSize(300, 400), available),
                  QSize(300, 400));
        EXPECT_EQ(f.form->findChild<QScrollArea*>(), nullptr);
        EXPECT_EQ(f.list->parentWidget(), f.form.get());
        EXPECT_EQ(f.list->pos(), QPoint(10, 300));
    }
}

TEST(FormScrolling, ScrollsTheControlsOfAFormTooLargeForTheScreen) {
    TallForm f;
    const QSize size = ScrollWhereLayoutDoesNotFit(f.form.get(), QSize(300, 400), QSize(640, 150));
    auto* area = f.form->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const int bar = area->verticalScrollBar()->sizeHint().width();
    EXPECT_EQ(size, QSize(300 + bar, 400)) << "room for the scroll bar beside the controls";
    EXPECT_EQ(f.list->parentWidget(), area->widget());
    EXPECT_EQ(f.list->pos(), QPoint(10, 300)) << "controls keep their places";
    EXPECT_EQ(area->widget()->size(), QSize(300, 400));
    EXPECT_EQ(area->widget()->children(), QObjectList({f.top, f.middle, f.list}))
        << "the stacking order is kept";
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);

    f.form->resize(size.boundedTo(QSize(640, 150)));
    f.form->show();
    f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    // The first of the tab order has the focus when the window opens, as in a form that fits;
    // then round with Tab in the tab order, each control scrolled into view as it takes it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{f.list, f.top, f.middle, f.list, f.top}) {
        ASSERT_EQ(QApplication::focusWidget(), control)
            << control->objectName().toStdString() << " next, in the tab order";
        const QRect seen(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(area->viewport()->rect().contains(seen))
            << control->objectName().toStdString() << " at " << seen.y() << " with focus";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

} // namespace
