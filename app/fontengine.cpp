/*
 * Picks Qt's Windows font engine through an environment variable.
 */
#include "fontengine.h"

#include <QByteArray>

void chooseFontEngine()
{
#ifdef Q_OS_WIN
    // Even an empty value counts as set.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
#endif
}
