/*
 * Checks the file version reader against small PE and ELF fixtures, the built program and, away
 * from Windows, damaged copies of the fixtures. Each read is reduced to one text, so that a table
 * row needs little more than a path or some bytes and the text expected. The damaged copies are
 * made in memory by cutting a good file short or overwriting its little-endian fields, then
 * written to the test object's temporary directory and read from there. The offsets to overwrite
 * are walked from the fixture's own headers. The last test builds an image from the program's
 * resource script and reads the version back.
 */
#include "fileversion.h"
#include "missingtool.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <string>

namespace {

const QString fixturesDir = QStringLiteral(LUMORIA_SOURCE_DIR "/tests/fixtures");
const QString programVersion = QStringLiteral(LUMORIA_VERSION);
const QString failed = QStringLiteral("false");

QString fixture(const QString &p_Name)
{
    return fixturesDir + QLatin1Char('/') + p_Name;
}

// readFileVersion's result as one comparable text: "a.b.c.d" when it succeeds, "false" when it
// fails and leaves the four ints alone, and a telling text when it fails but writes them.
QString readVersion(const QString &p_Path)
{
    // The version parts in the tables run from 0 to 65535, so a slot that still holds this
    // negative number was not written.
    const int sentinel = -7;
    int version[4] = {sentinel, sentinel, sentinel, sentinel};
    const std::wstring path = p_Path.toStdWString();
    const bool ok = readFileVersion(path.c_str(), version);
    QStringList parts;
    for (int part : version)
        parts << QString::number(part);
    if (ok)
        return parts.join(QLatin1Char('.'));
    // One changed slot is enough to tell: a reader that fails after storing 2 in the first gives
    // "false, but wrote 2.-7.-7.-7", which equals no expected value.
    for (int part : version) {
        if (part != sentinel)
            return QStringLiteral("false, but wrote ") + parts.join(QLatin1Char('.'));
    }
    return failed;
}

#ifndef Q_OS_WIN
// Damaged copies of the fixtures, for the ELF reader; Windows judges such files itself.
QByteArray fileBytes(const QString &p_Path)
{
    QFile file(p_Path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// True only when the whole array was taken. The QFile closes on return, so the reader that opens
// the path next finds the complete bytes.
bool writeFile(const QString &p_Path, const QByteArray &p_Bytes)
{
    QFile file(p_Path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(p_Bytes) == p_Bytes.size();
}

// Where the fixed version record starts in a well-formed fixture.
int recordOffset(const QByteArray &p_File)
{
    // The signature 0xFEEF04BD as it lies in the file, lowest byte first. The first hit counts;
    // without one the result is -1.
    return p_File.indexOf(QByteArray::fromHex("bd04effe"));
}

// The caller keeps p_Offset and the byte after it inside p_File, as this reads straight from the
// buffer.
quint16 u16At(const QByteArray &p_File, int p_Offset)
{
    return qFromLittleEndian<quint16>(p_File.constData() + p_Offset);
}

quint32 u32At(const QByteArray &p_File, int p_Offset)
{
    return qFromLittleEndian<quint32>(p_File.constData() + p_Offset);
}

// p_File comes by value, so data() detaches it from the caller's array and the good bytes stay
// intact for the next row. Calls can be nested to damage several fields.
QByteArray withU16(QByteArray p_File, int p_Offset, quint16 p_Value)
{
    qToLittleEndian(p_Value, p_File.data() + p_Offset);
    return p_File;
}

QByteArray withU32(QByteArray p_File, int p_Offset, quint32 p_Value)
{
    qToLittleEndian(p_Value, p_File.data() + p_Offset);
    return p_File;
}

// qToLittleEndian() writes as many bytes as its value's type has, so p_Value must stay 64 bits
// wide to cover a whole ELF64 offset or size.
QByteArray withU64(QByteArray p_File, int p_Offset, quint64 p_Value)
{
    qToLittleEndian(p_Value, p_File.data() + p_Offset);
    return p_File;
}
#endif

} // namespace

class TestFileVersion : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsVersion_data();
    void readsVersion();

#ifndef Q_OS_WIN
    // On Windows the system's own reader judges damaged files, and the row "the program" reads
    // the resources the cross tools compiled into the real program.
    void rejectsTruncatedCopies_data();
    void rejectsTruncatedCopies();

    void rejectsCorruptedFields_data();
    void rejectsCorruptedFields();

    void programResourcesCompile();
#endif

private:
    // Shared by all rows and removed with the test object. Rows reuse the same file names in it,
    // each write replacing the copy before.
    QTemporaryDir m_Dir;
};

void TestFileVersion::init()
{
    // Qt Test runs init() ahead of each row and leaves the row out when it fails, so the tests can
    // use m_Dir without checking it.
    QVERIFY(m_Dir.isValid());
}

void TestFileVersion::readsVersion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

#ifdef Q_OS_WIN
    // The system's reader knows no ELF files.
    const QString elf40000 = failed;
    const QString elf7 = failed;
    const QString elf3 = failed;
#else
    // 40000 and 65535 do not fit a signed 16-bit number: a reader that kept the sign would show
    // -25536 and -1.
    const QString elf40000 = QStringLiteral("40000.1.2.65535");
    const QString elf7 = QStringLiteral("7.6.5.4");
    const QString elf3 = QStringLiteral("3.2.1.0");
#endif

    QTest::newRow("PE32+") << fixture("pe64-2.10.0.305.exe") << "2.10.0.305";
    // Named entries stand ahead of numbered ones in a resource directory, so here the version type
    // is not the first entry and the reader must step past another.
    QTest::newRow("PE32, halves above 32767, a named type first")
        << fixture("pe32-65535.1.2.3.exe") << "65535.1.2.3";
    QTest::newRow("product version differs") << fixture("pe64-product-differs.exe") << "3.4.5.6";
    QTest::newRow("PE without version resource") << fixture("pe64-no-version.exe") << failed;
    QTest::newRow("ELF64 with version section") << fixture("elf64-40000.1.2.65535.o") << elf40000;
    QTest::newRow("ELF32 with version section") << fixture("elf32-7.6.5.4.o") << elf7;
    QTest::newRow("ELF64, record padded within its section")
        << fixture("elf64-padded-3.2.1.0.o") << elf3;
    QTest::newRow("ELF without version section") << fixture("elf64-no-version.o") << failed;
    QTest::newRow("the program") << QStringLiteral(LUMORIA_PROGRAM_PATH) << programVersion;
    QTest::newRow("this test, built without a version")
        << QCoreApplication::applicationFilePath() << failed;
    QTest::newRow("not an executable") << fixture("make-pe-fixtures.sh") << failed;
    QTest::newRow("missing file") << fixture("no-such-file.exe") << failed;
}

void TestFileVersion::readsVersion()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QCOMPARE(readVersion(path), expected);
    QCOMPARE(fileVersionText(path), expected == failed ? QString() : expected);
}

#ifndef Q_OS_WIN
void TestFileVersion::rejectsTruncatedCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("PE32+") << "pe64-2.10.0.305.exe"
                           << "2.10.0.305";
    QTest::newRow("PE32") << "pe32-65535.1.2.3.exe"
                          << "65535.1.2.3";
    QTest::newRow("ELF64") << "elf64-40000.1.2.65535.o"
                           << "40000.1.2.65535";
    QTest::newRow("ELF32") << "elf32-7.6.5.4.o"
                           << "7.6.5.4";
    QTest::newRow("ELF64, padded record") << "elf64-padded-3.2.1.0.o"
                                          << "3.2.1.0";
}

// Every prefix of a good file: those that cut into what the reader needs fail cleanly; the
// others may still hold all of it, and then must read right.
void TestFileVersion::rejectsTruncatedCopies()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    const QByteArray whole = fileBytes(fixture(name));
    // The record takes 52 bytes, so this is the offset just past it. Without a signature
    // recordOffset() gives -1 and the sum is 51, which the next check refuses.
    const int recordEnd = recordOffset(whole) + 52;
    QVERIFY(recordEnd > 52);
    const QString path = m_Dir.filePath(QStringLiteral("truncated"));
    for (int length = 0; length < whole.size(); ++length) {
        QVERIFY(writeFile(path, whole.left(length)));
        const QString result = readVersion(path);
        // Below recordEnd a part of the record is gone, so only a clean failure is right. Beyond
        // it the lost tail may still matter, such as a section table behind the record, so both
        // answers pass, but not a wrong version or a failure that wrote to the ints.
        const bool ok =
            length < recordEnd ? result == failed : result == failed || result == expected;
        QVERIFY2(ok, qPrintable(QStringLiteral("%1 bytes: %2").arg(length).arg(result)));
    }
}

void TestFileVersion::rejectsCorruptedFields_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The fields of the PE32+ fixture: one resource section, whose directory holds the version
    // alone, so each directory's first entry is the one walked.
    const QByteArray pe = fileBytes(fixture("pe64-2.10.0.305.exe"));
    QVERIFY(!pe.isEmpty());
    // The four bytes at 0x3C give the offset of the PE signature. The COFF header follows its four
    // bytes, and the optional header follows the COFF header's 20.
    const int coffHeader = int(u32At(pe, 0x3C)) + 4;
    const int optionalHeader = coffHeader + 20;
    // The COFF header tells at +16 how long the optional header is, and the section table starts
    // right after that.
    const int sectionHeader = optionalHeader + u16At(pe, coffHeader + 16);
    const int sectionAddress = int(u32At(pe, sectionHeader + 12));
    const int resources = int(u32At(pe, sectionHeader + 20));
    // A resource directory is a 16-byte header and then 8-byte entries, whose second half is an
    // offset from the start of the resources. The top bit marks a further directory and is masked
    // off on the first two levels, so 0x80000018 leads to resources + 0x18; the third level points
    // to the data entry without it.
    const int typeEntry = resources + 16;
    const int nameDirectory = resources + int(u32At(pe, typeEntry + 4) & 0x7FFFFFFF);
    const int languageDirectory = resources + int(u32At(pe, nameDirectory + 16 + 4) & 0x7FFFFFFF);
    const int dataEntry = resources + int(u32At(pe, languageDirectory + 16 + 4));
    // The data entry holds an address in the loaded image, not a file offset. With a section at
    // address 0x1000 and file offset 0x200, the address 0x1060 becomes 0x260.
    const int block = resources + int(u32At(pe, dataEntry)) - sectionAddress;
    const int record = recordOffset(pe);
    // Proves the walk above: 6 bytes of block header, a 32-byte key and 2 of padding come before
    // the record. With another layout the rows below would damage the wrong fields.
    QCOMPARE(block + 40, record);

    // So near the top of 32 bits that adding 16 wraps round to 0, which a bounds check that adds
    // before it compares would let through.
    const quint32 huge = 0xFFFFFFF0;
    QTest::newRow("PE header offset past the end") << withU32(pe, 0x3C, huge);
    QTest::newRow("PE header in the last bytes") << withU32(pe, 0x3C, quint32(pe.size() - 2));
    QTest::newRow("no sections") << withU16(pe, coffHeader + 2, 0);
    QTest::newRow("many sections, resources in none")
        << withU32(withU16(pe, coffHeader + 2, 0xFFFF), optionalHeader + 128, 0x7FFF0000);
    QTest::newRow("optional header size huge") << withU16(pe, coffHeader + 16, 0xFFFF);
    // The 8-byte directory entries start at +112 and the resources are the third, at +128. A count
    // of two leaves them out although their bytes are still there.
    QTest::newRow("two data directories") << withU32(pe, optionalHeader + 108, 2);
    QTest::newRow("resource RVA huge") << withU32(pe, optionalHeader + 128, huge);
    QTest::newRow("section data offset huge") << withU32(pe, sectionHeader + 20, huge);
    QTest::newRow("section sizes huge")
        << withU32(withU32(pe, sectionHeader + 8, huge), sectionHeader + 16, huge);
    QTest::newRow("type counts huge")
        << withU16(withU16(pe, resources + 12, 0xFFFF), resources + 14, 0xFFFF);
    // The top bit with offset 0 names the root as its own subdirectory; a walk that went on until
    // it met data would never end.
    QTest::newRow("type directory points back at the root")
        << withU32(pe, typeEntry + 4, 0x80000000);
    QTest::newRow("type directory offset huge") << withU32(pe, typeEntry + 4, 0xFFFFFFFF);
    QTest::newRow("data RVA huge") << withU32(pe, dataEntry, huge);
    // The address lies 4 below its section, so the difference is -4, a huge number once taken as
    // unsigned.
    QTest::newRow("data RVA before its section")
        << withU32(pe, dataEntry, quint32(sectionAddress - 4));
    QTest::newRow("data size huge") << withU32(pe, dataEntry + 4, huge);
    QTest::newRow("block length huge") << withU16(pe, block, 0xFFFF);
    QTest::newRow("block without fixed record") << withU16(pe, block + 2, 0);
    QTest::newRow("block key misspelt") << withU16(pe, block + 6, 'W');
    QTest::newRow("PE record signature wrong") << withU32(pe, record, 0xFEEF04BE);

    // The ELF64 fixture's headers and its version section's header.
    const QByteArray elf = fileBytes(fixture("elf64-40000.1.2.65535.o"));
    QVERIFY(!elf.isEmpty());
    // The ELF64 header holds the section table's offset at 0x28, the section count at 0x3C and the
    // index of the section with the names at 0x3E. Section headers are 64 bytes long with the file
    // offset at +24, so names is where the name strings start.
    const int table = int(qFromLittleEndian<quint64>(elf.constData() + 0x28));
    const int count = u16At(elf, 0x3C);
    const int names =
        int(qFromLittleEndian<quint64>(elf.constData() + table + u16At(elf, 0x3E) * 64 + 24));
    int version = -1;
    for (int i = 0; i < count; ++i) {
        const int name = names + int(u32At(elf, table + i * 64));
        if (qstrcmp(elf.constData() + name, ".lumoria_version") == 0)
            version = table + i * 64;
    }
    // It is still -1 when no section bears the name, and 0 would be the file header itself.
    QVERIFY(version > 0);

    QTest::newRow("section table offset huge") << withU64(elf, 0x28, ~quint64(0) - 15);
    QTest::newRow("section count huge") << withU16(elf, 0x3C, 0xFFFF);
    QTest::newRow("section header size too small") << withU16(elf, 0x3A, 8);
    // Indexes end at count - 1, so count is the first one out of range.
    QTest::newRow("name table index out of range") << withU16(elf, 0x3E, quint16(count));
    QTest::newRow("section name offset huge") << withU32(elf, version, 0xFFFFFFFF);
    QTest::newRow("section without file data") << withU32(elf, version + 4, 8);
    QTest::newRow("section offset huge") << withU64(elf, version + 24, ~quint64(0) - 15);
    QTest::newRow("section size huge") << withU64(elf, version + 32, ~quint64(0));
    QTest::newRow("section one byte short of the record") << withU64(elf, version + 32, 51);
    QTest::newRow("ELF record signature wrong") << withU32(elf, recordOffset(elf), 0xFEEF04BE);
}

void TestFileVersion::rejectsCorruptedFields()
{
    QFETCH(QByteArray, bytes);

    const QString path = m_Dir.filePath(QStringLiteral("corrupted"));
    QVERIFY(writeFile(path, bytes));
    // A reader that returns false but has touched the ints fails here too, as readVersion() then
    // gives a longer text.
    QCOMPARE(readVersion(path), failed);
}

// The program's own resource script, compiled and linked by the cross tools as the Windows
// build would, must carry the project version.
void TestFileVersion::programResourcesCompile()
{
    const QString windres = QStandardPaths::findExecutable("x86_64-w64-mingw32-windres");
    const QString linker = QStandardPaths::findExecutable("x86_64-w64-mingw32-ld");
    const QString preprocessor = QStandardPaths::findExecutable("cpp");
    // The macro returns from this function, skipping or failing the test, so the steps below can
    // count on all three tools.
    if (windres.isEmpty() || linker.isEmpty() || preprocessor.isEmpty())
        LUMORIA_MISSING("x86_64-w64-mingw32-windres, x86_64-w64-mingw32-ld or cpp");
    QVERIFY2(QFile::exists(QStringLiteral(LUMORIA_ICON_FILE)), "the program icon is missing");

    const QString object = m_Dir.filePath(QStringLiteral("lumoria-res.o"));
    const QString image = m_Dir.filePath(QStringLiteral("lumoria-res.exe"));
    // The order matters, as the linker reads the object that windres writes. The entry point is
    // set to 0 because the object brings resources and no code to start at.
    const QList<QPair<QString, QStringList>> steps = {
        {windres,
         {"--preprocessor=" + preprocessor, "--preprocessor-arg=-DRC_INVOKED", "-O", "coff", "-o",
          object, QStringLiteral(LUMORIA_RC_FILE)}},
        {linker, {"-e", "0", "-o", image, object}},
    };
    for (const auto &step : steps) {
        QProcess process;
        // Merged, so that the message on failure below has the tool's error output as well.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(step.first, step.second);
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAll().constData());
    }

    QCOMPARE(readVersion(image), programVersion);
}
#endif

QTEST_GUILESS_MAIN(TestFileVersion)
#include "tst_fileversion.moc"
