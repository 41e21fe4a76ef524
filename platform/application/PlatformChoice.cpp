/*
 * Steers Qt through its environment, where a variable set but empty counts as unset.
 */
#include "application/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

void PreferX11() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
