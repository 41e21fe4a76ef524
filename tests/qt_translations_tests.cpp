#include "application/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Qt's own strings as an edit's context menu and a dialog's standard button look them up; the
// menu's accelerator mark left out.
QString Paste() {
    return QCoreApplication::translate("QLineEdit", "&Paste").remove('&');
}
QString Cancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// Each step replaces the catalog the one before installed, so the last locale alone counts.
TEST(QtTranslations, FollowTheLastLocaleInstalled) {
    InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(Paste(), QString::fromUtf8("Вставить"));
    EXPECT_EQ(Cancel(), QString::fromUtf8("Отмена"));

    InstallQtTranslations(QLocale::c());
    EXPECT_EQ(Paste(), "Paste");
    EXPECT_EQ(Cancel(), "Cancel");

    InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Ukraine));
    EXPECT_EQ(Paste(), QString::fromUtf8("Вставить")) << "ru_UA falls back to the ru catalog";
}

} // namespace
