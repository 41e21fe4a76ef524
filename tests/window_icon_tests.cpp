#include "Unit1.h"
#include "application/TApplication.h"

#include <QIcon>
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

} // namespace
