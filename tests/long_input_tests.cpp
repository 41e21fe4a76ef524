#include "text/ControlPictures.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

// How the error box must show the conversion error for a text that is not a number.
enum class Box {
    None,   // the text is a number: no box
    Exact,  // the whole message, as typed
    Elided, // the start and end of the message and a line saying how long it was
};

struct Input {
    const char* name;
    QString text;
    std::optional<int> number;
    Box box;
    // As the model: Label8 after a search finds the record with frequency 1234, or, when the
    // model is refused, the character named and how the box shows its message.
    std::string label8;
    QString refused = {};
    Box refusal_box = Box::None;
    friend void PrintTo(const Input& c, std::ostream* os) { *os << c.name; }
};

const QString rightToLeftOverride = QStringLiteral("\u202E"),
              rightToLeftIsolate = QStringLiteral("\u2067"),
              popDirectionalIsolate = QStringLiteral("\u2069");
constexpr char tallImage[] = "tall.png";

// The conversion error shown for text.
QString Rejection(const QString& text) {
    return "'" + text + "' is not a valid integer value";
}

// The error shown for a model or maker with a character the record's code page lacks.
QString Refusal(const QString& text, const QString& character) {
    return "'" + text + "': '" + character + "' has no 8-bit form";
}

struct BoxSeen {
    QString text;
    QString accessible_name;   // of the label that shows the text, as a screen reader reads it
    bool plain = false;        // the box and the label that shows the text take it as plain text
    int label_height = 0;      // of the label that shows the text
    bool on_screen = false;    // the whole box lies on the screen
    bool button_shown = false; // the OK button lies inside the box
};

class LongInput : public WindowTest, public ::testing::WithParamInterface<Input> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A tall image where an <img> typed into an edit would find it, were it ever loaded.
        ASSERT_TRUE(images.isValid());
        QImage tall(4, 400, QImage::Format_RGB32);
        tall.fill(Qt::red);
        ASSERT_TRUE(tall.save(images.filePath(tallImage)));
        QDir::setCurrent(images.path());
    }

    // Clicks the button with the real error box in place of the hook and reads the box, if one
    // opens.
    static std::optional<BoxSeen> ClickAndReadBox(TButton* button) {
        Application->OnException = nullptr;
        std::optional<BoxSeen> seen;
        QObject guard; // drops the reading if no box opens
        QTimer::singleShot(0, &guard, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const QRect screen = box->screen()->availableGeometry();
            BoxSeen s;
            s.text = box->text();
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text() == s.text) {
                    s.plain =
                        box->textFormat() == Qt::PlainText && label->textFormat() == Qt::PlainText;
                    s.label_height = label->height();
                    s.accessible_name =
                        QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
                }
            s.on_screen = screen.contains(box->frameGeometry());
            const QAbstractButton* ok = box->button(QMessageBox::Ok);
            s.button_shown = ok && ok->isVisible() && box->rect().contains(ok->geometry());
            seen = s;
            box->accept();
        });
        Click(button);
        return seen;
    }

    QTemporaryDir images;
};

// The box shows message exactly, or its first and last lines with a line between them that says
// how many of its characters were left out; with control characters as pictures or codes, and
// no character that reorders what follows it.
void ExpectBoxShows(const BoxSeen& seen, const QString& typedMessage, Box box) {
    const QString message = WithVisibleControls(typedMessage);
    for (const char16_t reordering : {0x202a, 0x202b, 0x202c, 0x202d, 0x202e, 0x2066, 0x2067,
                                      0x2068, 0x2069, 0x200e, 0x200f, 0x061c})
        EXPECT_FALSE(seen.text.contains(QChar(reordering))) << int(reordering);
    EXPECT_TRUE(seen.plain);
    EXPECT_TRUE(seen.on_screen);
    EXPECT_TRUE(seen.button_shown);
    EXPECT_LT(seen.label_height, 400); // no image was loaded
    if (box == Box::Exact) {
        EXPECT_EQ(QString(seen.text).remove('\n'), message); // wrapped at the box's width
        return;
    }
    static const QRegularExpression note(
        QStringLiteral("\n\u2026 ([0-9,]+) of ([0-9,]+) characters not shown \u2026\n"));
    const QRegularExpressionMatch m = note.match(seen.text);
    ASSERT_TRUE(m.hasMatch()) << seen.text.left(200).toStdString();
    const QString head = seen.text.first(m.capturedStart()).remove('\n');
    const QString tail = seen.text.sliced(m.capturedEnd()).remove('\n');
    EXPECT_TRUE(message.startsWith(head));
    EXPECT_TRUE(message.endsWith(tail));
    EXPECT_FALSE(head.isEmpty() || tail.isEmpty());
    EXPECT_TRUE(seen.text.isValidUtf16()); // no surrogate pair was split
    const auto count = [](const QString& s) { return static_cast<long>(s.toUcs4().size()); };
    const long left_out = m.captured(1).remove(',').toLong();
    EXPECT_EQ(m.captured(2).remove(',').toLong(), count(message));
    EXPECT_EQ(count(head) + left_out + count(tail), count(message));
}

TEST_P(LongInput, NumbersAreReadWholeTheBoxStaysReadableAndModelsAreStoredOrRefused) {
    const Input& c = GetParam();
    const std::string text = c.text.toStdString();

    // As a model: its first 9 characters stored and shown in Label8, or refused in the box.
    Paste(Form1->Edit2, c.text);
    Type(Form1->Edit3, "1234");
    Type(Form1->Edit4, "1");
    if (c.refused.isEmpty()) {
        Click(Form1->Button1);
        Type(Form1->Edit5, "1");
        Click(Form1->Button3);
        ASSERT_TRUE(shown.empty());
        EXPECT_EQ(Form1->Label8->GetText(), c.label8);
    } else {
        const std::optional<BoxSeen> seen = ClickAndReadBox(Form1->Button1);
        ASSERT_TRUE(seen);
        ExpectBoxShows(*seen, Refusal(c.text, c.refused), c.refusal_box);
        EXPECT_TRUE(st.empty());
    }
    EXPECT_EQ(Form1->Edit2->GetText(), text);
    Type(Form1->Edit2, "m");

    // As the frequency, the price and the search key: read whole, or reported readably.
    struct Use {
        TEdit* edit;
        TButton* button;
    };
    for (const Use use : {Use{Form1->Edit3, Form1->Button1}, Use{Form1->Edit4, Form1->Button1},
                          Use{Form1->Edit5, Form1->Button3}}) {
        SCOPED_TRACE(use.edit->objectName().toStdString());
        Type(Form1->Edit3, "4321");
        Type(Form1->Edit4, "1");
        Type(Form1->Edit5, "1");
        Paste(use.edit, c.text);
        EXPECT_EQ(use.edit->GetText(), text);
        const std::size_t records = NodesOf(st).size();
        const std::optional<BoxSeen> seen = ClickAndReadBox(use.button);
        if (c.box == Box::None) {
            EXPECT_FALSE(seen);
            if (use.edit == Form1->Edit3)
                EXPECT_EQ(st.top()->chastota, *c.number);
            else if (use.edit == Form1->Edit4)
                EXPECT_EQ(st.top()->zena, *c.number);
            else // the record pushed with that price, frequency 4321, is found
                EXPECT_EQ(Form1->Label8->GetText(), "m4321''");
            continue;
        }
        EXPECT_EQ(NodesOf(st).size(), records);
        ASSERT_TRUE(seen);
        ExpectBoxShows(*seen, Rejection(c.text), c.box);
    }
}

// Pasted control characters are shown as their pictures in the edit, the box and the box's
// accessible name, with nothing after them lost, while the number read, the message and a copy
// keep them.
TEST_F(LongInput, ControlCharactersAreShownAsPicturesAndReadAsTyped) {
    const QString pasted = QString("1") + QChar(0) + "2\t3\x1b" + "4\x7f";
    const QString pictured = QString::fromUtf8("1\u24002\u24093\u241b4\u2421");
    Paste(Form1->Edit3, pasted);
    EXPECT_EQ(Form1->Edit3->text(), pictured);
    EXPECT_EQ(Form1->Edit3->GetText(), pasted.toStdString());
    QTest::keyClick(Form1->Edit3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form1->Edit3, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pasted);

    Click(Form1->Button1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Rejection(pasted).toStdString());

    const std::optional<BoxSeen> seen = ClickAndReadBox(Form1->Button1);
    ASSERT_TRUE(seen);
    ExpectBoxShows(*seen, Rejection(pictured), Box::Exact);
    EXPECT_EQ(seen->accessible_name, seen->text);

    // A direction control shows as one replacement character, and stays behind it.
    Paste(Form1->Edit2, "12" + rightToLeftOverride + "34");
    EXPECT_EQ(Form1->Edit2->text(), QString::fromUtf8("12\uFFFD34"));
    EXPECT_EQ(Form1->Edit2->GetText(), ("12" + rightToLeftOverride + "34").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LongInput,
    ::testing::Values(
        // Past the 32,767 characters an edit used to keep.
        Input{"zeros_then_5", QString(40000, '0') + "5", 5, Box::None, "0000000001234''"},
        Input{"minus_zeros_then_7", "-" + QString(40000, '0') + "7", -7, Box::None,
              "-000000001234''"},
        Input{"megabyte_of_digits", QString(1 << 20, '9'), {}, Box::Elided, "9999999991234''"},
        Input{"nine_space_repeated",
              QString("9 ").repeated(1 << 19),
              {},
              Box::Elided,
              "9 9 9 9 91234''"},
        // "a" and its accent make one letter the code page lacks.
        Input{"combining_accents",
              "a" + QString(32767, QChar(0x301)),
              {},
              Box::Elided,
              "",
              QString::fromUtf8("\xC3\xA1"),
              Box::Elided},
        Input{"outside_the_bmp",
              QString::fromUtf8("\xF0\x9F\x96\xA5").repeated(20000),
              {},
              Box::Elided,
              "",
              QString::fromUtf8("\xF0\x9F\x96\xA5"),
              Box::Elided},
        // Markup and entities are shown as typed, never interpreted.
        Input{"tags", "<b>x</b>", {}, Box::Exact, "<b>x</b>1234''"},
        Input{
            "image", QString("<img src=\"") + tallImage + "\">", {}, Box::Exact, "<img src=1234''"},
        Input{"entity", "&amp;", {}, Box::Exact, "&amp;1234''"},
        Input{"ampersand", "&", {}, Box::Exact, "&1234''"},
        Input{"lone_less_than", "<", {}, Box::Exact, "<1234''"},
        // No directional control or right-to-left letter can be stored; the first one is named.
        Input{"override",
              rightToLeftOverride + "ABC",
              {},
              Box::Exact,
              "",
              rightToLeftOverride,
              Box::Exact},
        Input{"hebrew",
              QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
              {},
              Box::Exact,
              "",
              QString::fromUtf8("\xD7\xA9"),
              Box::Exact},
        Input{"override_inside",
              "12" + rightToLeftOverride + "34",
              {},
              Box::Exact,
              "",
              rightToLeftOverride,
              Box::Exact},
        Input{"closer_then_override",
              popDirectionalIsolate + rightToLeftOverride + "AB",
              {},
              Box::Exact,
              "",
              popDirectionalIsolate,
              Box::Exact},
        Input{"open_isolate",
              rightToLeftIsolate + "AB",
              {},
              Box::Exact,
              "",
              rightToLeftIsolate,
              Box::Exact}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
