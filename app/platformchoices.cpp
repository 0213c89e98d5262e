#include "platformchoices.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QScreen>

#include <algorithm>

namespace {

const char glIntegration[] = "QT_XCB_GL_INTEGRATION";
const char platform[] = "QT_QPA_PLATFORM";

// Sets p_Name to p_Value unless the environment names it; tells whether it did.
bool chooseUnlessNamed(const char *p_Name, const QByteArray &p_Value)
{
    if (qEnvironmentVariableIsSet(p_Name))
        return false;
    qputenv(p_Name, p_Value);
    return true;
}

} // namespace

PlatformChoices::PlatformChoices()
{
    m_ChoseGlIntegration = chooseUnlessNamed(glIntegration, QByteArrayLiteral("none"));
#ifdef Q_OS_WIN
    m_ChoseFontEngine =
        chooseUnlessNamed(platform, QByteArrayLiteral("windows:fontengine=freetype"));
#endif
}

void PlatformChoices::chooseFontHinting() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool scaled = std::any_of(screens.cbegin(), screens.cend(), [](const QScreen *p_Screen) {
        return p_Screen->devicePixelRatio() != 1.0;
    });
    if (!m_ChoseFontEngine || !scaled)
        return;
    // The fonts the platform's theme gives these classes (the item views', the menus') are kept
    // apart from the default one, which, set, would drop them: their faces and sizes stay
    // Windows' own.
    QHash<QByteArray, QFont> fonts;
    for (const char *className :
         {"QAbstractItemView", "QMenu", "QMenuBar", "QMessageBox", "QTipLabel", "QStatusBar",
          "QMdiSubWindowTitleBar", "QDockWidgetTitle"})
        fonts.insert(className, QApplication::font(className));
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        it->setHintingPreference(QFont::PreferNoHinting);
        QApplication::setFont(*it, it.key().constData());
    }
}

void PlatformChoices::keepFromChildProcesses() const
{
    if (m_ChoseGlIntegration)
        qunsetenv(glIntegration);
    if (m_ChoseFontEngine)
        qunsetenv(platform);
}
