/*
 * Turns names and byte arrays into files that Qt's resource system serves, by way of the external
 * rcc tool. The constructor does the work in a fixed order: write the files, write a .qrc that
 * lists them, run rcc on it and register the result. A step that fails ends it early and leaves
 * the object not valid, so the user must ask isValid() before reading anything. Registration comes
 * last, and the destructor undoes it only when it took place.
 */
#include "datafixture.h"

#include "scripturedocument.h"

#include <QFile>
#include <QProcess>
#include <QResource>

namespace {

bool writeFile(const QString &p_Path, const QByteArray &p_Bytes)
{
    QFile file(p_Path);
    return file.open(QIODevice::WriteOnly) && file.write(p_Bytes) == p_Bytes.size();
}

} // namespace

DataFixture::DataFixture(const QStringList &p_Names, const QByteArrayList &p_Contents,
                         const QString &p_Prefix, Storage p_Storage)
{
    if (!m_Directory.isValid() || p_Names.size() != p_Contents.size()) {
        m_Error = QStringLiteral("no temporary directory, or names and contents differ");
        return;
    }
    if (p_Names.isEmpty()) {
        m_Valid = true; // an empty /data is a fixture too
        return;
    }
    QByteArray qrc = "<RCC><qresource prefix=\"" + p_Prefix.toUtf8() + "\">\n";
    for (int i = 0; i < p_Names.size(); ++i) {
        if (!writeFile(m_Directory.filePath(p_Names.at(i)), p_Contents.at(i))) {
            m_Error = QStringLiteral("cannot write ") + p_Names.at(i);
            return;
        }
        // The name is both the file's path beside the .qrc and its path under the prefix:
        // "bible.dat" with "/data" is read as ":/data/bible.dat".
        qrc += "<file>" + p_Names.at(i).toUtf8() + "</file>\n";
    }
    qrc += "</qresource></RCC>\n";
    if (!writeFile(m_Directory.filePath(QStringLiteral("fixture.qrc")), qrc)) {
        m_Error = QStringLiteral("cannot write the .qrc");
        return;
    }

    m_Rcc = m_Directory.filePath(QStringLiteral("fixture.rcc"));
    QProcess rcc;
    rcc.setWorkingDirectory(m_Directory.path());
    // A threshold of 0 compresses every file, however little it gains.
    const QStringList storage =
        p_Storage == Storage::Compressed
            ? QStringList{QStringLiteral("--compress-algo"), QStringLiteral("zlib"),
                          QStringLiteral("--threshold"), QStringLiteral("0")}
            : QStringList{QStringLiteral("--no-compress")};
    rcc.start(QStringLiteral(LUMORIA_RCC),
              QStringList{QStringLiteral("--binary")} + storage +
                  QStringList{QStringLiteral("fixture.qrc"), QStringLiteral("-o"), m_Rcc});
    if (!rcc.waitForFinished(30000) || rcc.exitStatus() != QProcess::NormalExit ||
        rcc.exitCode() != 0) {
        m_Error = QString::fromLocal8Bit(rcc.readAllStandardError());
        return;
    }
    m_Registered = QResource::registerResource(m_Rcc);
    m_Valid = m_Registered;
}

DataFixture::~DataFixture()
{
    // The members, and with them the directory that holds the .rcc, are destroyed only after this
    // body has run.
    if (m_Registered)
        QResource::unregisterResource(m_Rcc);
}

QByteArrayList DataFixture::packed(const QByteArray &p_Document)
{
    return {ScriptureDocument::pack(p_Document)};
}
