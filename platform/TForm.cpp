#include "TForm.h"

#include "TApplication.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>

TForm::TForm(LayoutLoader load) {
    load(this);
    layoutSize_ = size();
}

void TForm::Close() {
    close();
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
    resize(layoutSize_.shrunkBy(frame));
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && this == Application->MainForm) {
        QCoreApplication::quit();
    }
}
