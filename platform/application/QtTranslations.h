#pragma once

// Qt's own strings (an edit's context menu, the standard buttons) in the user's language.

#include <QLocale>

// Installs Qt's catalog for locale from Qt's translations folder (Debian's qt6-translations-l10n),
// in place of one installed before; without a catalog for it Qt's strings stay English.
void InstallQtTranslations(const QLocale& locale);
