#include "Unit1.h"
#include "application/TApplication.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Under an icon theme the window takes the program's icons from it; the hicolor set built into
// the program stands in where they are not installed.
TEST(WindowIcon, ComesInEverySizeFromTheSetBuiltIntoTheProgram) {
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    Application->CreateForm<TForm1>(&Form1);

    std::vector<int> sides;
    for (QSize size : Form1->windowIcon().availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.push_back(size.width());
    }
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<int>{32, 48, 64, 128, 256}));
}

// Opening a box hands the X server its window icon in every size it has, which the box must
// not have to read and convert once memory has run out: the boxes take one picture made at Run.
TEST(WindowIcon, ErrorBoxesTakeTheOnePictureKeptAtRun) {
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    Application->CreateForm<TForm1>(&Form1);

    QList<QSize> boxIconSizes;
    QTimer::singleShot(0, [&boxIconSizes] {
        QTimer::singleShot(0, [&boxIconSizes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxIconSizes = box->windowIcon().availableSizes();
                box->accept();
            }
        });
        const Exception error("Out of memory");
        Application->ShowException(&error);
        Application->MainForm->Close();
    });
    Application->Run();

    EXPECT_EQ(boxIconSizes, QList<QSize>{QSize(32, 32)});
}

// Opens two error boxes over the window and ends the process with status 0 when both show one
// picture, as sharp as the one Qt's own critical box draws at the screen's pixel ratio.
[[noreturn]] void ExitWithWhatTwoBoxesShow() {
    Application->CreateForm<TForm1>(&Form1);
    Form1->show();
    QList<QPixmap> shown;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.append(box->iconPixmap());
                box->accept();
            }
        });
        const Exception error("'x' is not a valid integer value");
        Application->ShowException(&error);
    }
    const QPixmap qts =
        QMessageBox(QMessageBox::Critical, "", "", QMessageBox::Ok, Form1).iconPixmap();
    const bool same = shown.size() == 2 && shown[0].cacheKey() == shown[1].cacheKey();
    const QPixmap first = shown.value(0);
    if (!same || first.isNull() || first.devicePixelRatio() != qts.devicePixelRatio() ||
        first.size() != qts.size()) {
        std::fprintf(stderr,
                     "%lld boxes, one picture: %d, the first %dx%d at ratio %g, Qt's %dx%d at %g\n",
                     static_cast<long long>(shown.size()), same, first.width(), first.height(),
                     first.devicePixelRatio(), qts.width(), qts.height(), qts.devicePixelRatio());
        std::exit(1);
    }
    std::exit(0);
}

// The style would draw the critical icon anew for each box, a new entry in Qt's pixmap cache each
// time: every box shows the one picture kept at start, sharp at the screen's pixel ratio.
TEST(ErrorBoxIcon, IsOnePictureKeptAtTheScreensPixelRatio) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray saved = qgetenv("QT_SCALE_FACTOR");
    const bool wasSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    // Each in a process of its own, whose QApplication starts at that scale.
    for (const qreal scale : {1.0, 2.0}) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        EXPECT_EXIT(ExitWithWhatTwoBoxesShow(), ::testing::ExitedWithCode(0), "")
            << "at scale " << scale;
    }
    if (wasSet)
        qputenv("QT_SCALE_FACTOR", saved);
    else
        qunsetenv("QT_SCALE_FACTOR");
}

} // namespace
