#ifndef ADDRESSSPACECAP_H
#define ADDRESSSPACECAP_H

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

#ifdef Q_OS_LINUX
// Caps the address space a little above what the process uses, so that a runaway allocation
// fails loudly instead of going unnoticed or exhausting the machine.
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap(qint64 p_Headroom = qint64(256) << 20)
    {
        getrlimit(RLIMIT_AS, &m_Previous);
        qint64 used = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
            }
        }
        rlimit capped = m_Previous;
        capped.rlim_cur = rlim_t(used + p_Headroom);
        m_Active = used > 0 &&
                   (m_Previous.rlim_cur == RLIM_INFINITY || capped.rlim_cur < m_Previous.rlim_cur);
        if (m_Active)
            setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap()
    {
        if (m_Active)
            setrlimit(RLIMIT_AS, &m_Previous);
    }

private:
    rlimit m_Previous{};
    bool m_Active = false;
};
#else
struct AddressSpaceCap
{
    explicit AddressSpaceCap(qint64 = 0) {}
};
#endif

#endif // ADDRESSSPACECAP_H
