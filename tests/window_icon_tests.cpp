#include "Unit1.h"
#include "application/TApplication.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
