/*
 * Checks the context menu of TEdit by opening it with a synthetic right click. One test compares
 * it entry by entry with the menu QLineEdit itself would make; the other fills the clipboard in
 * different ways and checks whether Paste is enabled and what it inserts. Each case uses a new
 * edit that is shown and exposed before the menu opens, while the clipboard and the installed
 * translations are shared by the whole process.
 */
#include "application/QtTranslations.h"
#include "controls/TEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Opens edit's context menu as a right click does and gives it; it stays open.
QMenu* OpenContextMenu(TEdit& edit) {
    // The same point is given in the edit's own and in global coordinates, as a real click would
    // give it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    // This relies on the menu being popped up without a loop of its own, so that sendEvent returns
    // while it is open. The result is null when no popup is open or the popup is not a QMenu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Finds the entry by its text in the language installed now. Only the start is compared, since a
// shortcut may follow the name; null means there is no such entry.
QAction* PasteEntry(const QMenu& menu) {
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* entry : menu.actions())
        if (entry->text().startsWith(paste))
            return entry;
    return nullptr;
}

// The edit's menu is made in place of Qt's, which waits for a clipboard owner that does not
// answer; it has the same entries, texts, shortcuts, icons and states, in English and in
// Russian.
TEST(EditMenu, HasTheEntriesOfQtsStandardMenu) {
    const struct {
        const char* name;
        const char* text;
        int selectionStart, selectionLength;
        bool readOnly;
        const char* clipboard;
    } cases[] = {
        {"part selected", "Acer", 1, 2, false, "x"},
        {"all selected", "Acer", 0, 4, false, ""},
        {"empty", "", 0, 0, false, "x"},
        {"read-only", "Acer", 1, 2, true, "x"},
    };
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        // Installed before either menu is made, because an entry gets its translated text when it
        // is created.
        InstallQtTranslations(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + ", " + c.name);
            TEdit edit;
            edit.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
            edit.SetText(c.text);
            // Comes after SetText, since setting a line edit's text drops the selection. Start 1
            // and length 2 in "Acer" select "ce".
            edit.setSelection(c.selectionStart, c.selectionLength);
            edit.setReadOnly(c.readOnly);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
            // The qualified call gets Qt's own menu for the same edit in the same state. The
            // caller owns that menu, hence the unique_ptr.
            const std::unique_ptr<QMenu> standard(edit.QLineEdit::createStandardContextMenu());
            QMenu* menu = OpenContextMenu(edit);
            ASSERT_TRUE(menu);
            EXPECT_EQ(menu->objectName(), standard->objectName());
            const QList<QAction*> entries = menu->actions();
            const QList<QAction*> expected = standard->actions();
            // Must stop the test on a mismatch, as the loop below indexes both lists with one
            // counter.
            ASSERT_EQ(entries.size(), expected.size());
            for (qsizetype i = 0; i < entries.size(); ++i) {
                SCOPED_TRACE(expected[i]->text().toStdString());
                EXPECT_EQ(entries[i]->text(), expected[i]->text());
                EXPECT_EQ(entries[i]->isSeparator(), expected[i]->isSeparator());
                EXPECT_EQ(entries[i]->isEnabled(), expected[i]->isEnabled());
                EXPECT_EQ(entries[i]->icon().isNull(), expected[i]->icon().isNull());
            }
            menu->close();
        }
    }
}

// Paste is enabled when the clipboard offers text a paste can read, its COMPOUND_TEXT among
// them, and choosing it pastes that text.
TEST(EditMenu, PasteIsEnabledWhenThereIsTextToPaste) {
    // Gives a function that puts data on the clipboard under one format only. It makes a new
    // QMimeData on each call because the clipboard takes ownership of it.
    const auto offer = [](const char* format, const QByteArray& data) {
        return [format, data] {
            auto* offered = new QMimeData;
            offered->setData(QLatin1String(format), data);
            QGuiApplication::clipboard()->setMimeData(offered);
        };
    };
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const struct {
        const char* name;
        std::function<void()> fill;
        bool enabled;
        // What the edit holds at the end. It starts empty, so an entry that stays disabled must
        // leave it empty.
        QString pasted;
    } cases[] = {
        {"text", [] { QGuiApplication::clipboard()->setText("\t75"); }, true, "\t75"},
        {"compound text", offer("COMPOUND_TEXT", "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2"), true,
         QString::fromUtf8("Привет")},
        {"empty text", [] { QGuiApplication::clipboard()->setText(QString()); }, false, {}},
        {"nothing", [] { QGuiApplication::clipboard()->clear(); }, false, {}},
        {"an image", [&image] { QGuiApplication::clipboard()->setImage(image); }, false, {}},
        {"compound text that cannot be read", offer("COMPOUND_TEXT", "\x1b$(B\x30\x21"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEdit edit;
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        // Filled before the menu opens, so that the entry's state is judged against this case's
        // clipboard.
        c.fill();
        QMenu* menu = OpenContextMenu(edit);
        ASSERT_TRUE(menu);
        QAction* paste = PasteEntry(*menu);
        ASSERT_TRUE(paste);
        EXPECT_EQ(paste->isEnabled(), c.enabled);
        if (paste->isEnabled())
            paste->trigger();
        menu->close();
        // GetText must give the tab of "\t75" back as a tab, not as a picture the edit may show
        // for it.
        EXPECT_EQ(QString::fromStdString(edit.GetText()), c.pasted);
    }
}

} // namespace
