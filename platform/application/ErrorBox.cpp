#include "application/ErrorBox.h"

#include "application/DestroyedWindowWatch.h"
#include "text/ControlPictures.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>

namespace {

// A long message keeps at most this many lines from its start and as many from its end.
constexpr int linesKeptAtEachEnd = 8;
// Only this many UTF-16 units from each end of a long message are laid out, so the time to show
// the box does not grow with the message (shaping a long run of combining marks is slow).
constexpr qsizetype unitsLaidOutAtEachEnd = 600;

// Moves a cut that would split a surrogate pair to just before the pair.
qsizetype WholeCharacterCut(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
}

qsizetype CodePoints(QStringView text) {
    return text.size() -
           std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// Breaks text into lines at most width pixels wide: between words where it can, anywhere else.
QStringList WrappedLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// The text the box shows: message itself when it fits one line of width pixels, otherwise its
// lines, with the middle ones replaced by a note when there are more than maxLines.
QString BoxText(const QString& message, const QFont& font, int width, int maxLines) {
    const int kept = std::clamp((maxLines - 1) / 2, 1, linesKeptAtEachEnd);
    QStringList head, tail;
    if (message.size() <= 2 * unitsLaidOutAtEachEnd) {
        const QStringList lines = WrappedLines(message, font, width);
        if (lines.size() == 1)
            return message;
        if (lines.size() <= 2 * kept + 1)
            return lines.join(QLatin1Char('\n'));
        head = lines.first(kept);
        tail = lines.last(kept);
    } else {
        const qsizetype headEnd = WholeCharacterCut(message, unitsLaidOutAtEachEnd);
        const qsizetype tailStart =
            WholeCharacterCut(message, message.size() - unitsLaidOutAtEachEnd);
        head = WrappedLines(message.first(headEnd), font, width);
        tail = WrappedLines(message.sliced(tailStart), font, width);
        head = head.first(std::min<qsizetype>(kept, head.size()));
        tail = tail.last(std::min<qsizetype>(kept, tail.size()));
    }
    const QString shownHead = head.join(QLatin1Char('\n'));
    const QString shownTail = tail.join(QLatin1Char('\n'));
    const qsizetype total = CodePoints(message);
    const qsizetype leftOut =
        total - CodePoints(head.join(QString())) - CodePoints(tail.join(QString()));
    const QLocale english(QLocale::English);
    const QString note = QStringLiteral("\u2026 %1 of %2 characters not shown \u2026")
                             .arg(english.toString(leftOut), english.toString(total));
    return shownHead + QLatin1Char('\n') + note + QLatin1Char('\n') + shownTail;
}

// What every box shows of the icons, made before memory can run out.
struct KeptIcons {
    QIcon window;
    QIcon critical;
    // The critical icon drawn at each device pixel ratio of the screens there are.
    QList<QPixmap> criticalPixmaps;
};

KeptIcons& Kept() {
    static KeptIcons kept;
    return kept;
}

void KeepCriticalPixmap(qreal devicePixelRatio) {
    KeptIcons& kept = Kept();
    for (const QPixmap& p : kept.criticalPixmaps)
        if (p.devicePixelRatio() == devicePixelRatio)
            return;
    const int side = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    kept.criticalPixmaps.append(kept.critical.pixmap(QSize(side, side), devicePixelRatio));
}

// The kept pixmap for devicePixelRatio, else the sharpest kept: a box never draws one itself.
QPixmap CriticalPixmap(qreal devicePixelRatio) {
    const QList<QPixmap>& pixmaps = Kept().criticalPixmaps;
    if (pixmaps.isEmpty())
        return {};
    for (const QPixmap& p : pixmaps)
        if (p.devicePixelRatio() == devicePixelRatio)
            return p;
    return *std::max_element(pixmaps.begin(), pixmaps.end(), [](const auto& a, const auto& b) {
        return a.devicePixelRatio() < b.devicePixelRatio();
    });
}

} // namespace

void KeepErrorBoxIcon(const QIcon& windowIcon) {
    Kept().window = QIcon(windowIcon.pixmap(QSize(32, 32)));
}

void KeepErrorBoxCriticalIcon() {
    KeptIcons& kept = Kept();
    if (!kept.critical.isNull())
        return;
    kept.critical = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const QScreen* screen : QGuiApplication::screens())
        KeepCriticalPixmap(screen->devicePixelRatio());
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp,
                     [](const QScreen* screen) { KeepCriticalPixmap(screen->devicePixelRatio()); });
}

void ShowErrorBox(QWidget* parent, const QString& title, const QString& message) {
    // Not QMessageBox::Critical, which has the style draw its icon anew for every box, each
    // drawing a new entry in Qt's pixmap cache.
    QMessageBox box(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, parent);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    box.setIconPixmap(CriticalPixmap(screen->devicePixelRatio()));
    box.setTextFormat(Qt::PlainText);
    if (!Kept().window.isNull())
        box.setWindowIcon(Kept().window);

    // What the box adds around its text: measured with a line long enough to set the width.
    const QString probe(100, QLatin1Char('x'));
    box.setText(probe);
    QSize chrome = box.layout()->totalMinimumSize();
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == probe)
            chrome -= label->minimumSizeHint();

    // The box wraps its text itself beyond half the screen's width (at most 500 px); lines that
    // leave room for the icon and the margins never reach that.
    const QRect room = screen->availableGeometry();
    const int width = std::max(1, std::min(room.width() / 2, 500) - chrome.width());
    const int maxLines = (room.height() - chrome.height()) / box.fontMetrics().lineSpacing();

    box.setText(BoxText(WithVisibleControls(message), box.font(), width, maxLines));
    // A box whose window another client destroyed would keep the window under it blocked with
    // nothing left to press: it ends as if OK had been pressed.
    const DestroyedWindowWatch watch(&box, [&box] { box.done(QMessageBox::Ok); });
    box.exec();
}
