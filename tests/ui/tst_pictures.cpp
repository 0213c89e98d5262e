// The pictures and the data file compiled into the program: what each file holds, and that the
// collection holds exactly these files under both spellings of the resource prefix. The two
// pictures that are not icons also come drawn at twice their size, as name@2x.png, for screens
// scaled to 150% and 200%; the icons carry their larger images inside their ICO files. The book
// comes laid at the window's width as well, for 100% and 200%. Beside the data file lies its
// image, the tree that reading it gives, prepared by the build so that start-up need not inflate
// and parse the XML (tst_scriptureimage, tst_shippedscripture); it is a collection of its own, so
// that its characters lie aligned.

#include "bookpicture.h"
#include "preparedpicture.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

using SizeList = QList<QSize>;

namespace {

const QStringList collection = {
    QStringLiteral(":/data/bible.dat"),
    QStringLiteral(":/images/Actions-arrow-left.ico"),
    QStringLiteral(":/images/Actions-arrow-right.ico"),
    QStringLiteral(":/images/Actions-help-about.ico"),
    QStringLiteral(":/images/exit.ico"),
    QStringLiteral(":/images/help.ico"),
    QStringLiteral(":/images/logo.png"),
    QStringLiteral(":/images/logo@2x.png"),
    QStringLiteral(":/images/main_icon.ico"),
    QStringLiteral(":/images/minimize.ico"),
    QStringLiteral(":/images/the_book-732.pixels"),
    QStringLiteral(":/images/the_book-732@2x.pixels"),
    QStringLiteral(":/images/the_book.png"),
    QStringLiteral(":/images/the_book@2x.png"),
    QStringLiteral(":/parsed/bible.image"),
};

SizeList squares(std::initializer_list<int> p_Sides)
{
    SizeList sizes;
    for (int side : p_Sides)
        sizes << QSize(side, side);
    return sizes;
}

SizeList sorted(SizeList p_Sizes)
{
    std::sort(p_Sizes.begin(), p_Sizes.end(), [](const QSize &a, const QSize &b) {
        return a.width() != b.width() ? a.width() < b.width() : a.height() < b.height();
    });
    return p_Sizes;
}

// Bits per pixel of each image of an ICO file, as its own image data declares them: the
// BITMAPINFOHEADER's biBitCount, or 32 for an RGBA PNG entry. The reader's QImage is always
// 32-bit and so cannot tell a paletted entry from a true-colour one. -1 marks an unreadable entry.
QVector<int> icoBitCounts(const QByteArray &p_File)
{
    QVector<int> counts;
    const auto *bytes = reinterpret_cast<const uchar *>(p_File.constData());
    if (p_File.size() < 6)
        return counts;
    const int entries = qFromLittleEndian<quint16>(bytes + 4);
    for (int i = 0; i < entries; ++i) {
        const int entry = 6 + 16 * i;
        if (entry + 16 > p_File.size()) {
            counts << -1;
            continue;
        }
        const qint64 offset = qFromLittleEndian<quint32>(bytes + entry + 12);
        if (offset + 26 > p_File.size()) {
            counts << -1;
        } else if (p_File.mid(int(offset), 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
            // IHDR: bit depth at 24, colour type at 25 (6 is RGBA).
            counts << (bytes[offset + 24] == 8 && bytes[offset + 25] == 6 ? 32 : 0);
        } else {
            counts << qFromLittleEndian<quint16>(bytes + offset + 14);
        }
    }
    return counts;
}

// Every file of the resource tree, sorted.
QStringList resourceFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void images_data();
    void images();
    void bookShape_data();
    void bookShape();
    void bookLaidAsTheWindowScalesIt_data();
    void bookLaidAsTheWindowScalesIt();
    void collectionHoldsExactlyTheseFiles();
    void bothPrefixesNameTheSameFile_data();
    void bothPrefixesNameTheSameFile();
    void dataFileIsStoredAsItIs();
};

void TestPictures::images_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<SizeList>("sizes");

    QTest::newRow("main icon") << ":/images/main_icon.ico"
                               << squares({16, 24, 32, 48, 64, 96, 128, 256});
    QTest::newRow("book") << ":/images/the_book.png" << SizeList{QSize(1024, 728)};
    QTest::newRow("book at twice the size")
        << ":/images/the_book@2x.png" << SizeList{QSize(2048, 1456)};
    QTest::newRow("logo") << ":/images/logo.png" << SizeList{QSize(322, 40)};
    QTest::newRow("logo at twice the size") << ":/images/logo@2x.png" << SizeList{QSize(644, 80)};
    QTest::newRow("arrow left") << ":/images/Actions-arrow-left.ico" << squares({16, 24, 32});
    QTest::newRow("arrow right") << ":/images/Actions-arrow-right.ico" << squares({16, 24, 32});
    QTest::newRow("exit") << ":/images/exit.ico" << squares({32, 48, 64});
    QTest::newRow("minimize") << ":/images/minimize.ico" << squares({32, 48, 64});
    QTest::newRow("help") << ":/images/help.ico" << squares({32, 48, 64});
    QTest::newRow("about") << ":/images/Actions-help-about.ico"
                           << squares({16, 24, 32, 48, 64, 72, 96, 128, 256});
}

void TestPictures::images()
{
    QFETCH(QString, path);
    QFETCH(SizeList, sizes);
    const bool ico = path.endsWith(QLatin1String(".ico"));

    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), sizes.size());

    SizeList read;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (i > 0)
            QVERIFY(reader.jumpToNextImage());
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(),
                 qPrintable(QStringLiteral("image %1: %2").arg(i).arg(reader.errorString())));
        QVERIFY2(image.hasAlphaChannel(), qPrintable(QStringLiteral("image %1").arg(i)));
        if (ico)
            QCOMPARE(image.depth(), 32);
        read << image.size();
    }
    QCOMPARE(sorted(read), sorted(sizes));

    if (ico) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QVector<int> expected(sizes.size(), 32);
        QCOMPARE(icoBitCounts(file.readAll()), expected);
    }
}

void TestPictures::bookShape_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("pixel"); // at the picture's own size
    QTest::addColumn<bool>("opaque");

    const struct
    {
        const char *name;
        QPoint pixel;
        bool opaque;
    } places[] = {
        {"strip above the cover", QPoint(512, 2), false},
        {"top left corner", QPoint(0, 0), false},
        {"top right corner", QPoint(1023, 0), false},
        {"bottom left corner", QPoint(0, 727), false},
        {"bottom right corner", QPoint(1023, 727), false},
        {"left page", QPoint(256, 364), true},
        {"right page", QPoint(768, 364), true},
    };
    for (const auto &place : places) {
        QTest::addRow("%s", place.name)
            << ":/images/the_book.png" << 1 << place.pixel << place.opaque;
        QTest::addRow("%s, twice the size", place.name)
            << ":/images/the_book@2x.png" << 2 << place.pixel << place.opaque;
    }
}

void TestPictures::bookShape()
{
    QFETCH(QString, path);
    QFETCH(int, scale);
    QFETCH(QPoint, pixel);
    QFETCH(bool, opaque);

    const QImage book(path);
    QCOMPARE(book.size(), QSize(1024, 728) * scale);
    // The middle of the block of pixels that stands for this one at the larger size.
    const QPoint scaled = pixel * scale + QPoint(scale / 2, scale / 2);
    QCOMPARE(qAlpha(book.pixel(scaled)), opaque ? 255 : 0);
}

void TestPictures::bookLaidAsTheWindowScalesIt_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<int>("ratio");
    QTest::newRow("100%") << ":/images/the_book.png" << 1;
    QTest::newRow("200%") << ":/images/the_book@2x.png" << 2;
}

// The file the window shows at 100% and 200% holds, pixel for pixel, the drawing for the density
// smoothly scaled to the window's width, as the window would scale it.
void TestPictures::bookLaidAsTheWindowScalesIt()
{
    QFETCH(QString, drawing);
    QFETCH(int, ratio);
    const int width = 732;

    const QString path =
        BookPicture::preparedPath(QStringLiteral(":/images/the_book.png"), width, ratio);
    const QImage laid = PreparedPicture::read(path);
    QCOMPARE(laid.width(), width * ratio);
    // Shown from the program's own bytes, not a copy.
    QCOMPARE(laid.constBits(), QResource(path).data() + 16);
    QImage scaled = QImage(drawing).scaledToWidth(width * ratio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1);
    QCOMPARE(laid.convertToFormat(QImage::Format_ARGB32),
             scaled.convertToFormat(QImage::Format_ARGB32));
}

void TestPictures::collectionHoldsExactlyTheseFiles()
{
    // Qt's own libraries register resources in the same tree; taking the program's collection
    // out for a moment tells the two apart.
    const QStringList everything = resourceFiles();
    Q_CLEANUP_RESOURCE(resources);
    Q_CLEANUP_RESOURCE(parsed);
    Q_CLEANUP_RESOURCE(laid);
    const QStringList qtOwn = resourceFiles();
    Q_INIT_RESOURCE(laid);
    Q_INIT_RESOURCE(parsed);
    Q_INIT_RESOURCE(resources);
    QCOMPARE(resourceFiles(), everything);

    QStringList program;
    for (const QString &path : everything) {
        if (!qtOwn.contains(path))
            program << path;
    }
    QVERIFY2(program == collection, qPrintable(program.join(QLatin1String(", "))));
}

void TestPictures::bothPrefixesNameTheSameFile_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : collection)
        QTest::newRow(qPrintable(path)) << path;
}

void TestPictures::bothPrefixesNameTheSameFile()
{
    QFETCH(QString, path);
    QFile single(path);
    QFile doubled(QLatin1String("://") + path.mid(2));
    QVERIFY(single.open(QIODevice::ReadOnly));
    QVERIFY(doubled.open(QIODevice::ReadOnly));
    const QByteArray bytes = single.readAll();
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(doubled.readAll(), bytes);
}

void TestPictures::dataFileIsStoredAsItIs()
{
    // The data file is compressed data already; a second compression by rcc would only cost
    // time. Its image is mapped where it lies, never inflated into a copy.
    for (const char *path : {":/data/bible.dat", ":/parsed/bible.image"}) {
        const QResource data{QString::fromLatin1(path)};
        QVERIFY2(data.isValid(), path);
        QCOMPARE(data.compressionAlgorithm(), QResource::NoCompression);
    }
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
