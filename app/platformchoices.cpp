#include "platformchoices.h"

#include <QByteArray>

namespace {

const char glIntegration[] = "QT_XCB_GL_INTEGRATION";

} // namespace

PlatformChoices::PlatformChoices()
{
    if (qEnvironmentVariableIsSet(glIntegration))
        return;
    qputenv(glIntegration, QByteArrayLiteral("none"));
    m_ChoseGlIntegration = true;
}

void PlatformChoices::keepFromChildProcesses() const
{
    if (m_ChoseGlIntegration)
        qunsetenv(glIntegration);
}
