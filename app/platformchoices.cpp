#include "platformchoices.h"

#include <QByteArray>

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

void PlatformChoices::keepFromChildProcesses() const
{
    if (m_ChoseGlIntegration)
        qunsetenv(glIntegration);
    if (m_ChoseFontEngine)
        qunsetenv(platform);
}
