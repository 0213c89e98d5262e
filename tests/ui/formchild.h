#ifndef LUMORIA_FORMCHILD_H
#define LUMORIA_FORMCHILD_H

#include <QList>
#include <QMainWindow>
#include <QString>

// The one object of the window with this name, or null when there is none or more than one.
template <typename T = QObject> T *formChild(QMainWindow &p_Window, const QString &p_Name)
{
    if (p_Name == QLatin1String("MainWindow"))
        return qobject_cast<T *>(&p_Window);
    const QList<T *> found = p_Window.findChildren<T *>(p_Name);
    return found.size() == 1 ? found.first() : nullptr;
}

#endif
