#include "application/TForm.h"

#include "application/Announcer.h"
#include "application/FormScrolling.h"
#include "application/ScreenPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>

#include <cmath>

TForm::TForm(LayoutLoader load) {
    load(this);
    const QRect available = screen()->availableGeometry();
    const QSize needed = ScrollWhereLayoutDoesNotFit(this, size(), available.size());
    if (needed != size())
        scrolledSize_ = needed;
    layoutSize_ = needed.boundedTo(available.size());
    resize(layoutSize_);
    announcer_ = new Announcer(this);
    // Before the window exists, so it is created where it shows.
    move(PlaceOnScreen(QRect(pos(), layoutSize_), available));
}

void TForm::Close() {
    close();
}

void TForm::Announce(const AnsiString& text) {
    announcer_->Announce(text);
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A window manager frames the window after it is mapped; the frame is known from the first
    // move or resize that follows.
    const QEvent::Type type = event->type();
    if (!frameFitted_ && isWindow() &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
        FitFrameToLayoutSize();
    }
    return handled;
}

void TForm::FitFrameToLayoutSize() {
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    // The offscreen platform reports a frame that nothing draws.
    if (frame.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return;
    }
    frameFitted_ = true;
    // At a fractional scale the margins are rounded to whole logical pixels, which can leave the
    // frame a device pixel larger than the layout, past the screen's edge; one less keeps it in.
    const qreal scale = devicePixelRatio();
    const int roundingSlack = std::trunc(scale) == scale ? 0 : 1;
    const QSize slack(roundingSlack, roundingSlack);
    const QRect available = screen()->availableGeometry();
    if (!scrolledSize_.isValid()) {
        resize(layoutSize_.shrunkBy(frame) - slack);
    } else {
        // Scrolled controls keep the room they need beside the frame wherever the screen has
        // it, so no scroll bar appears for the frame's few pixels. At a scale other than 1 a
        // frame the size of the screen is kept a logical pixel in from its edge, and its
        // margins may each be rounded down by up to half a logical pixel: it is made two
        // logical pixels smaller, so its far edges stay on the screen too.
        const QSize inset = scale == 1 ? QSize(0, 0) : QSize(2, 2);
        const QSize scrolledClient =
            scrolledSize_.boundedTo(available.size().shrunkBy(frame) - slack - inset);
        resize(scrolledClient);
        move(PlaceOnScreen(QRect(frameGeometry().topLeft(), scrolledClient.grownBy(frame)),
                           available));
    }
    move(KeepFramedEdgeOnScreen(pos(), available, devicePixelRatio()));
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit Closed();
    }
}
