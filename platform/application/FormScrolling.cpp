#include "application/FormScrolling.h"

#include <QApplication>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The form's own controls in the order its focus chain reaches them.
QList<QWidget*> ControlsInFocusChain(QWidget* form) {
    QList<QWidget*> order;
    for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain()) {
        if (w->parentWidget() == form && !w->isWindow())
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

    const QObjectList stacking = form->children();
    auto* content = new QWidget;
    content->resize(form->size());
    // A control moved to a new parent joins the end of its focus chain, so moving them in the
    // chain's order keeps the tab order, and which control takes the focus when the window
    // opens; raising them in their old order then restores which lies over which.
    for (QWidget* control : ControlsInFocusChain(form))
        control->setParent(content);
    for (QObject* child : stacking) {
        if (child->parent() == content)
            static_cast<QWidget*>(child)->raise();
    }

    auto* area = new QScrollArea(form);
    area->setFrameShape(QFrame::NoFrame);
    // The area itself is no stop on the way round with Tab.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(content);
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
