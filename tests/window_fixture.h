#pragma once

// The fixture of the tests that drive the real window, and what they share.

#include "Unit1.h"
#include "application/TApplication.h"
#include "text/Exception.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// A grid row's data cells, from column 1, and rows of them.
using Cells = std::vector<std::string>;
using Rows = std::vector<Cells>;

// The addresses of a stack's nodes from the top down.
inline std::vector<const node*> NodesOf(const stack& s) {
    std::vector<const node*> nodes;
    for (const node* n = s.head.get(); n; n = n->next.get())
        nodes.push_back(n);
    return nodes;
}

// Opens the real main window the way the program does and records what the exception display
// would show. Every test runs in its own process, so st, mon and Form1 start fresh.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->OnException = [this](const Exception& e) { shown.push_back(e.Message); };
        Application->CreateForm<TForm1>(&Form1);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    // Replaces the text of an edit the way a user does: select all, delete, type.
    static void Type(TEdit* edit, const std::string& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        const QString typed = QString::fromStdString(text);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            if (typed[i].unicode() < 0x80) {
                QTest::keyClick(edit, typed[i].toLatin1());
                continue;
            }
            // QTest maps only ASCII to keys; other characters arrive as text alone, a surrogate
            // pair in one event.
            const qsizetype length = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed.mid(i, length),
                                Qt::NoModifier);
            i += length - 1;
        }
    }

    // Pastes text over whatever the edit held, as a user does with the clipboard.
    static void Paste(TEdit* edit, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    static void Click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static void Add(const std::string& firma, const std::string& marka, const std::string& chastota,
                    const std::string& zena) {
        Type(Form1->Edit1, firma);
        Type(Form1->Edit2, marka);
        Type(Form1->Edit3, chastota);
        Type(Form1->Edit4, zena);
        Click(Form1->Button1);
    }

    static Cells Row(int row) {
        Cells cells;
        for (int col = 1; col <= dataColumns; ++col)
            cells.push_back(Form1->StringGrid1->Cells(col, row));
        return cells;
    }

    // Every data row up to the row count, from row 1.
    static Rows DataRows() {
        Rows rows;
        for (int row = 1; row < Form1->StringGrid1->RowCount(); ++row)
            rows.push_back(Row(row));
        return rows;
    }

    std::vector<AnsiString> shown;
};
