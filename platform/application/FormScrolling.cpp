#include "application/FormScrolling.h"

#include <QApplication>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widgets below form in its tab order.
QList<QWidget*> TabOrderBelow(QWidget* form) {
    QList<QWidget*> order;
    for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain()) {
        if (form->isAncestorOf(w))
            order.append(w);
    }
    return order;
}

} // namespace

QSize ScrollWhereLayoutDoesNotFit(QWidget* form, QSize layoutSize, QSize available) {
    const bool scrollsDown = layoutSize.height() > available.height();
    const bool scrollsAcross = layoutSize.width() > available.width();
    if (!scrollsDown && !scrollsAcross)
        return layoutSize;

    const QList<QWidget*> tabOrder = TabOrderBelow(form);
    auto* content = new QWidget;
    content->resize(form->size());
    for (QObject* child : form->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow())
            control->setParent(content);
    }

    auto* area = new QScrollArea(form);
    area->setFrameShape(QFrame::NoFrame);
    // The area itself is no stop on the way round with Tab.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(content);
    // Moving the controls, and the content into the area, relinks their tab order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    auto* fill = new QVBoxLayout(form);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });

    // A scroll bar along one side takes room from the other.
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    return {layoutSize.width() + (scrollsDown ? bar : 0),
            layoutSize.height() + (scrollsAcross ? bar : 0)};
}
