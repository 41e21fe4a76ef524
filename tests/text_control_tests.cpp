#include "controls/TEdit.h"
#include "controls/TLabel.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const texts[] = {
    "",
    "ACME",
    "M\xC3\xBCnchen 27\"",             // German
    "\xE6\xB8\xA9\xE5\xBA\xA6 100 Hz", // Chinese
    "\xF0\x9F\x96\xA5 monitor",        // outside the BMP
};

TEST(Edit, KeepsTextAsUtf8) {
    TEdit edit;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        edit.SetText(text);
        EXPECT_EQ(edit.text(), QString::fromUtf8(text));
        EXPECT_EQ(edit.GetText(), text);
    }
}

TEST(Label, SetTextFitsTheWidthAndKeepsTheRest) {
    QWidget window;
    auto* label = new TLabel(&window);
    label->setGeometry(16, 8, 200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(label->geometry(), QRect(16, 8, 200, 30));

    for (const char* text : texts) {
        SCOPED_TRACE(text);
        label->SetText(text);
        const int fitted =
            std::max(1, label->fontMetrics().horizontalAdvance(QString::fromUtf8(text)));
        EXPECT_EQ(label->geometry(), QRect(16, 8, fitted, 30));
        EXPECT_EQ(label->GetText(), text);
    }
}

} // namespace
