#include "controls/TEdit.h"
#include "controls/TLabel.h"

#include "heap_in_use.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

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

const QString tabs = QStringLiteral("A\t\tB");
const QString tabsShown = QString::fromUtf8("A\u2409\u2409B");

void PasteInto(TEdit& edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

// Any depth of undo and redo brings back the characters behind the pictures, never the
// pictures themselves.
TEST(Edit, UndoAndRedoKeepTheCharactersBehindThePictures) {
    TEdit edit;
    edit.SetText("");
    PasteInto(edit, tabs);
    const int edits = 40;
    for (int i = 0; i < edits; ++i)
        QTest::keyClick(&edit, Qt::Key_A);
    const std::string typed = tabs.toStdString() + std::string(edits, 'a');
    EXPECT_EQ(edit.GetText(), typed);
    for (int i = 0; i < edits; ++i)
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.GetText(), tabs.toStdString());
    EXPECT_EQ(edit.text(), tabsShown);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier); // the paste
    EXPECT_EQ(edit.GetText(), "");
    for (int i = 0; i <= edits; ++i)
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.GetText(), typed);
    // A new text written by the program cannot be undone into the old one.
    edit.SetText("7");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.GetText(), "7");
}

// Triggers the context menu's action whose text ends with the shortcut of key.
void ChooseFromContextMenu(TEdit& edit, QKeySequence::StandardKey key) {
    const QString shortcut = '\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* item : menu->actions())
            if (item->text().endsWith(shortcut) && item->isEnabled()) {
                chosen = true;
                item->trigger();
            }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    QTest::qWait(0);
    EXPECT_TRUE(chosen) << shortcut.toStdString() << " is not in the menu, or disabled";
}

TEST(Edit, ContextMenuCopiesCutsAndUndoesTheCharacters) {
    TEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    PasteInto(edit, tabs);
    edit.setSelection(1, 2);
    ChooseFromContextMenu(edit, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\t\t");
    QGuiApplication::clipboard()->clear();
    ChooseFromContextMenu(edit, QKeySequence::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\t\t");
    EXPECT_EQ(edit.GetText(), "AB");
    ChooseFromContextMenu(edit, QKeySequence::Undo);
    EXPECT_EQ(edit.GetText(), tabs.toStdString());
    ChooseFromContextMenu(edit, QKeySequence::Redo);
    EXPECT_EQ(edit.GetText(), "AB");
    QGuiApplication::clipboard()->setText("\x1b");
    ChooseFromContextMenu(edit, QKeySequence::Paste);
    EXPECT_EQ(edit.GetText(), "A\x1b"
                              "B");
}

// Pasting 4 MiB and deleting it again, three times over, then dropping it and deleting it,
// leaves what the history keeps: no more than its budget, where QLineEdit's own kept some
// 130 MB a time.
TEST(Edit, UndoHistoryOfLongPastesStaysWithinItsBudget) {
    TEdit edit;
    const QString pasted(4 << 20, '9');
    PasteInto(edit, "1");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    const std::size_t before = HeapInUse();
    for (int cycle = 0; cycle < 3; ++cycle) {
        PasteInto(edit, pasted);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
    }
    QMimeData dropped;
    dropped.setText(pasted);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(edit).event(&drop); // straight to the edit: no drag is running
    EXPECT_EQ(edit.text().size(), pasted.size());
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QGuiApplication::clipboard()->clear();
    const std::size_t after = HeapInUse();
    EXPECT_LT(after, before + 2 * EditHistory::budgetBytes) << "grew by " << after - before;
}

// Each picture of a control character is drawn as a glyph of its own in the window's font (or
// the fallback Qt finds for it), none as the box of a character no font has.
TEST(Edit, ControlPicturesAreDrawnDistinctly) {
    TEdit edit;
    edit.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    edit.resize(60, 21);
    const auto drawn = [&edit](char16_t c) {
        edit.setText(QString(QChar(c)));
        return edit.grab().toImage();
    };
    const QImage missing = drawn(0x0378); // unassigned
    std::vector<QImage> pictures;
    for (char16_t c = 0x2400; c <= 0x2421; ++c) {
        pictures.push_back(drawn(c));
        EXPECT_NE(pictures.back(), missing) << std::hex << int(c) << " has no glyph";
        for (std::size_t i = 0; i + 1 < pictures.size(); ++i)
            EXPECT_NE(pictures[i], pictures.back())
                << std::hex << int(c) << " looks like " << int(0x2400 + i);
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

// The caption it already shows, written again, as every Add writes " ": nothing is drawn again.
TEST(Label, SameTextAgainIsNotRepainted) {
    struct CountsPaints : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QWidget window;
    auto* label = new TLabel(&window);
    label->setGeometry(16, 8, 200, 30);
    label->installEventFilter(&counter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    label->SetText(" ");
    QApplication::processEvents();
    const int painted = counter.paints;
    ASSERT_GT(painted, 0);
    label->SetText(" ");
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, painted);
    label->SetText("stek pust");
    QApplication::processEvents();
    EXPECT_GT(counter.paints, painted);
}

// A newline no longer splits a caption into two clipped lines, nor a direction control reverses
// what follows it; GetText gives the caption as written.
TEST(Label, ShowsControlCharactersAsPicturesOrCodes) {
    TLabel label;
    label.SetText("Flat\nron\u202e75''");
    EXPECT_EQ(label.text(), QString::fromUtf8("Flat\u240aron<U+202E>75''"));
    EXPECT_EQ(label.GetText(), "Flat\nron\u202e75''");
    label.setText("from the layout");
    EXPECT_EQ(label.GetText(), "from the layout");
}

} // namespace
