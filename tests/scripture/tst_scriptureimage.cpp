// The prepared image of a data file: rebuilt, it must give exactly what reading the file gives,
// and an image of other bytes, or a damaged one, must be refused without creating anything.

#include "bibleelement.h"
#include "datafixture.h"
#include "scripturedocument.h"
#include "scriptureimage.h"
#include "scripturetree.h"

#include <QResource>
#include <QtTest>

using ScriptureDocument::ReadResult;

// Needed for the Storage column of the table for borrowsOnlyFromStoredResources().
Q_DECLARE_METATYPE(DataFixture::Storage)

namespace {

// Where the fields lie in the image: after the magic (8) and the digest (20) come the outcome,
// the warning's place (two numbers), the count and the pool's length, then the first element's
// depth.
constexpr int OutcomeAt = 28;
// The outcome and the two numbers of the warning's place take 4 bytes each, so the count starts at
// 28 + 12 = 40.
constexpr int CountAt = 40;
constexpr int PoolAt = 44;
// Depth is a single byte: 0 for a book, 1 for a chapter, 2 for a verse.
constexpr int FirstDepth = 48;

// Which names and texts are null, in the order describeTree lists them.
QList<bool> nulls(const QList<BibleElement *> &p_Books)
{
    // QString treats a null and an empty string as equal, so comparing the texts alone would not
    // show that one had become the other.
    QList<bool> result;
    for (BibleElement *book : p_Books) {
        result << book->name().isNull();
        for (BibleElement *chapter : book->elements()) {
            result << chapter->name().isNull();
            for (BibleElement *verse : chapter->elements())
                result << verse->name().isNull() << verse->text(0).isNull();
        }
    }
    return result;
}

// The image of p_Packed, made from what reading it gave into p_Owner and p_Books.
QByteArray imageOf(const QByteArray &p_Packed, QObject *p_Owner, QList<BibleElement *> &p_Books)
{
    // Goes into the image together with the outcome, so that a rebuilt tree can give the same
    // warning as reading.
    QString why;
    const ReadResult outcome = ScriptureDocument::readPacked(p_Packed.constData(), p_Packed.size(),
                                                             p_Owner, p_Books, &why);
    return ScriptureImage::make(p_Packed, outcome, why, p_Books);
}

void setNumber(QByteArray &p_Image, int p_At, quint32 p_Value)
{
    // Calling data() detaches the array, so changing a copy leaves the image it was copied from as
    // it was. Four bytes must exist from p_At on.
    qToLittleEndian(p_Value, p_Image.data() + p_At);
}

#ifdef LUMORIA_RCC_FIXTURES
// Every name and text of the tree, books to verses.
QStringList strings(const QList<BibleElement *> &p_Books)
{
    // Copies of a QString share their characters, which lets a test look at where those characters
    // lie and not only at what they say.
    QStringList result;
    for (BibleElement *book : p_Books) {
        result << book->name();
        for (BibleElement *chapter : book->elements()) {
            result << chapter->name();
            for (BibleElement *verse : chapter->elements())
                result << verse->name() << verse->text(0);
        }
    }
    return result;
}

// Fills freshly allocated blocks, so that characters read from freed memory show as wrong.
void overwriteFreedMemory(int p_BlockSize)
{
    // The blocks have the size of the one just freed, which makes it likely that one of them takes
    // its place. The list keeps all 64 alive, so each needs memory of its own.
    QList<QByteArray> blocks;
    for (int i = 0; i < 64; ++i)
        blocks << QByteArray(p_BlockSize, char(0x5A));
}
#endif

} // namespace

// Each test reads a small document the ordinary way, makes an image from the outcome, and then
// builds from that image or a damaged copy. The tests share no members; each one has its own
// owner, whose children show how many elements were created.
class TestScriptureImage : public QObject
{
    Q_OBJECT

private slots:
    void rebuildsWhatReadingGives_data();
    void rebuildsWhatReadingGives();
    void refusesWhatDoesNotFit_data();
    void refusesWhatDoesNotFit();
    void refusesEveryTruncation();
    void nullNameGetsNoImage();
#ifdef LUMORIA_RCC_FIXTURES
    void borrowsOnlyFromStoredResources_data();
    void borrowsOnlyFromStoredResources();
#endif
};

void TestScriptureImage::rebuildsWhatReadingGives_data()
{
    QTest::addColumn<QByteArray>("packed");
    const auto packed = [](const QByteArray &p_Document) {
        return ScriptureDocument::pack(p_Document);
    };
    QTest::newRow("two books") << packed(bible(genesis + exodus));
    // Reading a document that stops midway gives an outcome and a warning of its own, which the
    // image has to carry as well as the elements read so far.
    QTest::newRow("cut off in a verse list") << packed(bible(genesis + exodus).left(150));
    // Elements that come before any book to hold them must be treated alike on both ways.
    QTest::newRow("stray chapter and verse first")
        << packed(bible("<CHAPTER NUMBER=\"9\"/><VERSE NUMBER=\"9\" TEXT=\"x\"/>" + genesis));
    QTest::newRow("verse after a new book, before its chapter")
        << packed(bible(genesis + "<BOOK NAME=\"Exodus\"><VERSE NUMBER=\"3\" TEXT=\"late\"/>"
                                  "</BOOK>"));
    // Sets missing attributes beside empty ones, the case the comparison of nulls is there for.
    QTest::newRow("attributes missing")
        << packed(bible("<BOOK><CHAPTER><VERSE/><VERSE NUMBER=\"\" TEXT=\"\"/></CHAPTER></BOOK>"));
    // Holds characters of two, three and four UTF-8 bytes. The four-byte one becomes two QChars,
    // so byte and character counts all differ.
    QTest::newRow("beyond ASCII") << packed(
        bible("<BOOK NAME=\"G\xC3\xA9n\xC3\xA8se\"><CHAPTER NUMBER=\"\xE2\x85\xA0\">"
              "<VERSE NUMBER=\"1\" TEXT=\"\xE2\x82\xAC \xF0\x9F\x93\x96 \xE5\x85\x89\"/>"
              "</CHAPTER></BOOK>"));
    QTest::newRow("no book") << packed(bible(QByteArray()));
    // The length is given because the constructor would otherwise stop at the leading NUL and
    // leave nothing.
    QTest::newRow("NUL first") << packed(QByteArray("\0<BIBLE/>", 9));
    // These bytes were never packed. Even so an image must be made, recording what reading them
    // led to.
    QTest::newRow("not a container") << QByteArray("plain text");
}

void TestScriptureImage::rebuildsWhatReadingGives()
{
    QFETCH(QByteArray, packed);

    QObject readOwner;
    QList<BibleElement *> read;
    QString why;
    const ReadResult outcome =
        ScriptureDocument::readPacked(packed.constData(), packed.size(), &readOwner, read, &why);
    const QByteArray image = ScriptureImage::make(packed, outcome, why, read);
    QVERIFY(!image.isEmpty());

    QObject owner;
    QList<BibleElement *> books;
    ReadResult rebuiltOutcome = ReadResult::Complete;
    QString warning;
    // The packed bytes are passed along with the image so that build() can check that the two
    // belong together.
    QVERIFY(ScriptureImage::build(image, packed.constData(), packed.size(), &owner, books,
                                  &rebuiltOutcome, &warning));
    QCOMPARE(rebuiltOutcome, outcome);
    QCOMPARE(warning, why);
    QCOMPARE(describeTree(books), describeTree(read));
    QCOMPARE(nulls(books), nulls(read));
    // The trees can look alike while one owner holds extra elements; the count of children shows
    // those.
    QCOMPARE(owner.children().size(), readOwner.children().size());
}

// Each damaged row changes one thing in an otherwise good image, so that a refusal can be put down
// to that change.
void TestScriptureImage::refusesWhatDoesNotFit_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("packed");

    const QByteArray packed = ScriptureDocument::pack(bible(genesis + exodus));
    QObject owner;
    QList<BibleElement *> books;
    const QByteArray image = imageOf(packed, &owner, books);

    QByteArray magic = image;
    magic[0] = 'X';
    QByteArray digest = image;
    // Flips one bit of the digest's first byte, which follows the 8 bytes of the magic.
    digest[8] = char(digest.at(8) ^ 1);
    QByteArray unknownOutcome = image;
    setNumber(unknownOutcome, OutcomeAt, 3);
    QByteArray countTooHigh = image;
    // The owner's children are the elements read, so one more than that asks for an element that
    // is not stored.
    setNumber(countTooHigh, CountAt, quint32(owner.children().size() + 1));
    QByteArray countTooLow = image;
    setNumber(countTooLow, CountAt, 1);
    QByteArray poolTooShort = image;
    // One less than the stored length, so the pool and the elements no longer fit together.
    setNumber(poolTooShort, PoolAt, qFromLittleEndian<quint32>(image.constData() + PoolAt) - 1);
    QByteArray verseFirst = image;
    verseFirst[FirstDepth] = 2;
    QByteArray chapterFirst = image;
    chapterFirst[FirstDepth] = 1;
    QByteArray depthBeyondVerse = image;
    depthBeyondVerse[FirstDepth] = 3;

    // The image itself is sound here; only the packed bytes are from another document.
    QTest::newRow("image of other bytes") << image << ScriptureDocument::pack(bible(genesis));
    QTest::newRow("not an image") << magic << packed;
    QTest::newRow("digest of other bytes") << digest << packed;
    QTest::newRow("unknown outcome") << unknownOutcome << packed;
    QTest::newRow("more elements counted than stored") << countTooHigh << packed;
    QTest::newRow("fewer elements counted than stored") << countTooLow << packed;
    QTest::newRow("pool shorter than stored") << poolTooShort << packed;
    QTest::newRow("a verse before any chapter") << verseFirst << packed;
    QTest::newRow("a chapter before any book") << chapterFirst << packed;
    QTest::newRow("deeper than a verse") << depthBeyondVerse << packed;
    // A sound image followed by one more byte: it has to end exactly where its last element does.
    QTest::newRow("bytes after the last element") << image + 'x' << packed;
    QTest::newRow("empty") << QByteArray() << packed;
}

void TestScriptureImage::refusesWhatDoesNotFit()
{
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, packed);
    QObject owner;
    QList<BibleElement *> books;
    ReadResult outcome = ReadResult::Complete;
    QString warning;
    QVERIFY(!ScriptureImage::build(image, packed.constData(), packed.size(), &owner, books,
                                   &outcome, &warning));
    QVERIFY(books.isEmpty());
    // Elements made before a fault was noticed would still hang on the owner, even with the list
    // left empty.
    QVERIFY(owner.children().isEmpty());
}

void TestScriptureImage::refusesEveryTruncation()
{
    const QByteArray packed = ScriptureDocument::pack(bible(genesis + exodus));
    QObject readOwner;
    QList<BibleElement *> read;
    const QByteArray image = imageOf(packed, &readOwner, read);

    // Stops one byte short of the whole image, the only length that has to be accepted.
    for (int size = 0; size < image.size(); ++size) {
        // A new owner for each length, so that leftovers from one attempt cannot be counted
        // against another.
        QObject owner;
        QList<BibleElement *> books;
        ReadResult rebuilt = ReadResult::Complete;
        QString warning;
        QVERIFY2(!ScriptureImage::build(image.left(size), packed.constData(), packed.size(), &owner,
                                        books, &rebuilt, &warning),
                 qPrintable(QStringLiteral("%1 of %2 bytes").arg(size).arg(image.size())));
        QVERIFY(owner.children().isEmpty());
    }
}

// The image cannot tell a null name from an empty one; the parser never leaves one null, and a
// tree that has one is read from its data file instead.
void TestScriptureImage::nullNameGetsNoImage()
{
    QObject owner;
    // Never given a name, so its name stays null.
    auto *book = new BibleElement(&owner);
    QCOMPARE(ScriptureImage::make("packed", ReadResult::Complete, QString(), {book}), QByteArray());
}

#ifdef LUMORIA_RCC_FIXTURES
void TestScriptureImage::borrowsOnlyFromStoredResources_data()
{
    QTest::addColumn<DataFixture::Storage>("storage");
    QTest::newRow("stored as it is: read in place") << DataFixture::Storage::AsTheyAre;
    QTest::newRow("compressed: copied") << DataFixture::Storage::Compressed;
}

// The elements may point into an image only where it lies in the program for good: a compressed
// resource is inflated into a buffer that goes when its reader does.
void TestScriptureImage::borrowsOnlyFromStoredResources()
{
    QFETCH(DataFixture::Storage, storage);
    const QByteArray packed = ScriptureDocument::pack(bible(genesis + exodus));
    QObject readOwner;
    QList<BibleElement *> read;
    const QByteArray image = imageOf(packed, &readOwner, read);
    // Declared before the owner and the books, so it is destroyed after them: texts read in place
    // need the resource for as long as they exist.
    const DataFixture resources({QStringLiteral("bible.image")}, {image}, QStringLiteral("/parsed"),
                                storage);
    QVERIFY2(resources.isValid(), qPrintable(resources.error()));
    const QResource resource(QStringLiteral(":/parsed/bible.image"));
    const bool stored = storage == DataFixture::Storage::AsTheyAre;
    // Makes sure the fixture really stored the image as asked; otherwise one row would quietly
    // test the other's case.
    QCOMPARE(resource.compressionAlgorithm() == QResource::NoCompression, stored);

    QObject owner;
    QList<BibleElement *> books;
    ReadResult outcome = ReadResult::NoText;
    QString warning;
    QVERIFY(ScriptureImage::buildFromResources(packed.constData(), packed.size(), &owner, books,
                                               &outcome, &warning));
    // Has to come between building and comparing: by now an inflated copy may be gone, and a text
    // still pointing into it would read wrong below.
    overwriteFreedMemory(image.size());
    QCOMPARE(describeTree(books), describeTree(read));

    // For an uncompressed resource this is the stored data itself, so a text read in place must
    // start between begin and end.
    const char *begin = reinterpret_cast<const char *>(resource.data());
    const char *end = begin + resource.size();
    for (const QString &text : strings(books)) {
        // An empty text has no characters, so where it points says nothing.
        if (text.isEmpty())
            continue;
        const char *at = reinterpret_cast<const char *>(text.constData());
        if (stored)
            QVERIFY2(at >= begin && at < end, qPrintable(text + " is not read in place"));
        else // a string of its own has room for its characters; a borrowed one has none
            QVERIFY2(text.capacity() >= text.size(), qPrintable(text + " is borrowed"));
    }
}
#endif

QTEST_GUILESS_MAIN(TestScriptureImage)
#include "tst_scriptureimage.moc"
