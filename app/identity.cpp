#include "identity.h"

#include "fileversion.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTime>

void applyApplicationIdentity()
{
    const QString version = fileVersionText(QCoreApplication::applicationFilePath());

    // Nothing draws random numbers today; seeding keeps any future use from repeating itself.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qsrand(uint(QTime::currentTime().msec()));
    QT_WARNING_POP

    QCoreApplication::setApplicationName(QStringLiteral("Lumoria"));
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setOrganizationName(QStringLiteral("Callowby"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(LUMORIA_ORGANIZATION_DOMAIN));
    // Lets a Wayland compositor and the task bar match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMORIA_APPLICATION_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral("://images/main_icon.ico")));
}
