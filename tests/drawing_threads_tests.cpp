#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Threads of Qt's thread pools that this process has now, by the name Qt gives them.
int PooledThreads() {
    int pooled = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            ++pooled;
    }
    return pooled;
}

// Work the raster engine splits over a pool when it has one: blending a large area, smoothly
// scaling and converting a large image. Only the one pool thread made at start may run it, as a
// thread started once memory has run out would never run its part.
TEST(Drawing, LargeAreasStartNoThreadBeyondTheOneKept) {
    QImage image(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(10, 20, 30, 128));
    }
    const QImage scaled = image.scaled(1500, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage converted = scaled.convertToFormat(QImage::Format_RGB888);

    EXPECT_EQ(converted.size(), QSize(1500, 1500));
    EXPECT_LE(PooledThreads(), 1);
}

} // namespace
