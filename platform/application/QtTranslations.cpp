/*
 * Keeps at most one Qt catalog installed, replacing it on each call.
 */
#include "application/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

void InstallQtTranslations(const QLocale& locale) {
    // The application owns the translator; the pointer clears when the application goes.
    static QPointer<QTranslator> installed;
    // Deleting a translator also uninstalls it and clears the pointer, which stays null if the
    // load below fails; on the first call this does nothing.
    delete installed;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}
