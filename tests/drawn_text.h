#pragma once

// Texts and pixel comparisons for the tests that check what a control draws.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

// Texts that mean something as markup. Each fits a record's text field (9 bytes), so it can
// travel through the maker and the model unchanged.
inline const char* const markupTexts[] = {
    "<b>B</b>", "<i>x</i>", "<img src>", "<br>x", "&amp;", "&lt;b&gt;", "&", "a&b", "<", "a < b",
};

// What a widget shows in area, as pixels.
inline QImage Drawn(QWidget* widget, const QRect& area) {
    return widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Equal pixels; otherwise says how many differ and where the first one is.
inline ::testing::AssertionResult SamePixels(const QImage& drawn, const QImage& expected) {
    if (drawn.size() != expected.size())
        return ::testing::AssertionFailure()
               << "drawn " << drawn.width() << "x" << drawn.height() << ", expected "
               << expected.width() << "x" << expected.height();
    int differing = 0;
    QPoint first;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at ("
                                         << first.x() << ", " << first.y() << ")";
}

// A grid cell's inside (without its lines) showing text as it stands, from two pixels in from
// its top left, cut off at its right edge.
inline QImage PlainCell(const QSize& size, const QFont& font, const QString& text,
                        const QColor& background, const QColor& foreground) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QPoint(2, 2 + painter.fontMetrics().ascent()), text);
    return image;
}

// A label showing text as it stands, the way a plain-text label draws it.
inline QImage PlainLabel(const QLabel* label, const QString& text) {
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(label->palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(label->font());
    label->style()->drawItemText(&painter, label->contentsRect(), int(label->alignment()),
                                 label->palette(), true, text, label->foregroundRole());
    return image;
}
