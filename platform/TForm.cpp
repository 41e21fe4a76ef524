#include "TForm.h"

#include "TApplication.h"

#include <QCloseEvent>
#include <QCoreApplication>

TForm::TForm(LayoutLoader load) {
    load(this);
}

void TForm::Close() {
    close();
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && this == Application->MainForm) {
        QCoreApplication::quit();
    }
}
