#ifndef DATAFIXTURE_H
#define DATAFIXTURE_H

#include <QByteArrayList>
#include <QStringList>
#include <QTemporaryDir>

// Lays files under the resource directory /data, where the window's loader looks, or under
// another prefix, for as long as the object lives: they are written out, compiled with rcc and
// registered as a binary resource. Programs using it leave the program's own resources out, so
// only these are seen.
class DataFixture
{
public:
    // How rcc stores the files: as they are, as the program's data and images are, or
    // compressed, which the resource system inflates on reading.
    enum class Storage
    {
        AsTheyAre,
        Compressed,
    };

    DataFixture(const QStringList &p_Names, const QByteArrayList &p_Contents,
                const QString &p_Prefix = QStringLiteral("/data"),
                Storage p_Storage = Storage::AsTheyAre);
    ~DataFixture();

    // One data file holding p_Document packed.
    static QByteArrayList packed(const QByteArray &p_Document);

    bool isValid() const { return m_Valid; }
    // What rcc said when it failed.
    QString error() const { return m_Error; }

private:
    QTemporaryDir m_Directory;
    QString m_Rcc;
    QString m_Error;
    bool m_Registered = false;
    bool m_Valid = false;
};

#endif // DATAFIXTURE_H
