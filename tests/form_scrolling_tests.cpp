#include "application/FormScrolling.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form as a layout builds it: 300 x 400, three buttons from top to bottom, the last first in
// the tab order.
struct TallForm {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPushButton* top = new QPushButton("top", form.get());
    QPushButton* middle = new QPushButton("middle", form.get());
    QPushButton* bottom = new QPushButton("bottom", form.get());

    TallForm() {
        form->resize(300, 400);
        top->setGeometry(10, 10, 80, 25);
        middle->setGeometry(10, 200, 80, 25);
        bottom->setGeometry(200, 370, 80, 25);
        QWidget::setTabOrder(bottom, top);
        QWidget::setTabOrder(top, middle);
    }
};

TEST(FormScrolling, LeavesAFormThatFitsAsItIs) {
    for (const QSize available : {QSize(300, 400), QSize(1024, 768)}) {
        TallForm f;
        EXPECT_EQ(ScrollWhereLayoutDoesNotFit(f.form.get(), QSize(300, 400), available),
                  QSize(300, 400));
        EXPECT_EQ(f.form->findChild<QScrollArea*>(), nullptr);
        EXPECT_EQ(f.bottom->parentWidget(), f.form.get());
        EXPECT_EQ(f.bottom->pos(), QPoint(200, 370));
    }
}

TEST(FormScrolling, ScrollsTheControlsOfAFormTooLargeForTheScreen) {
    TallForm f;
    const QSize size = ScrollWhereLayoutDoesNotFit(f.form.get(), QSize(300, 400), QSize(640, 150));
    auto* area = f.form->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const int bar = area->verticalScrollBar()->sizeHint().width();
    EXPECT_EQ(size, QSize(300 + bar, 400)) << "room for the scroll bar beside the controls";
    EXPECT_EQ(f.bottom->parentWidget(), area->widget());
    EXPECT_EQ(f.bottom->pos(), QPoint(200, 370)) << "controls keep their places";
    EXPECT_EQ(area->widget()->size(), QSize(300, 400));
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);

    f.form->resize(size.boundedTo(QSize(640, 150)));
    f.form->show();
    f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    // Round with Tab in the tab order, each button scrolled into view as it takes the focus.
    f.bottom->setFocus(Qt::OtherFocusReason);
    for (QPushButton* button : {f.bottom, f.top, f.middle, f.bottom, f.top}) {
        ASSERT_EQ(QApplication::focusWidget(), button) << "the tab order is kept";
        const QRect seen(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(area->viewport()->rect().contains(seen))
            << button->text().toStdString() << " at " << seen.y() << " with focus";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

} // namespace
