// The shipped scripture document and the data file packed from it. The document is read here
// with a plain QXmlStreamReader, independently of the program's parser, so that a fault in the
// text and a fault in the parser cannot hide each other.

#include "bibleelement.h"
#include "scripturedocument.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

struct Verse
{
    QString number;
    QString text;
};

struct Chapter
{
    // Kept as the attribute's text, so that numbering() can compare it exactly and "01" does not
    // pass for "1".
    QString number;
    QVector<Verse> verses;
};

struct Book
{
    QString name;
    QVector<Chapter> chapters;
};

// A file that cannot be opened gives an empty array, just as an empty file does, so callers check
// the content. Resource paths starting with ":/" work as well.
QByteArray readFile(const QString &p_Path)
{
    QFile file(p_Path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// Qt Test calls initTestCase() once before the other slots and runs none of them if it fails. It
// fills the members and the tests only read them, so no test depends on another having run.
class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineLayout();
    void onlyTheFourElements();
    void numbering();
    void verseTexts();
    void bookNames();
    void parserAgrees();
    void packedFile();
    void packTool();

private:
    QByteArray m_Document;
    QVector<Book> m_Books;
    // Totals over all books, counted as the start tags go by, which the line count, the parsed
    // tree and the pack tool's report are checked against.
    int m_Chapters = 0;
    int m_Verses = 0;
};

void TestDocument::initTestCase()
{
    m_Document = readFile(QStringLiteral(LUMORIA_SOURCE_DIR "/resources/data/bible.xml"));
    QVERIFY(!m_Document.isEmpty());

    // Start tags arrive in document order, so a chapter belongs to the last book so far and a
    // verse to that book's last chapter.
    QXmlStreamReader reader(m_Document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("BOOK")) {
            m_Books.append({attributes.value(QLatin1String("NAME")).toString(), {}});
        } else if (reader.name() == QLatin1String("CHAPTER")) {
            // last() must not be called on an empty list, so a chapter outside any book has to
            // fail here first. The check for verses does the same for both levels.
            QVERIFY(!m_Books.isEmpty());
            m_Books.last().chapters.append(
                {attributes.value(QLatin1String("NUMBER")).toString(), {}});
            ++m_Chapters;
        } else if (reader.name() == QLatin1String("VERSE")) {
            QVERIFY(!m_Books.isEmpty() && !m_Books.last().chapters.isEmpty());
            m_Books.last().chapters.last().verses.append(
                {attributes.value(QLatin1String("NUMBER")).toString(),
                 attributes.value(QLatin1String("TEXT")).toString()});
            ++m_Verses;
        }
    }
    // atEnd() is true after an error as well, so without this a document that breaks off halfway
    // would leave the loop with only its first part read.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY(m_Verses > 0);
}

// One tag per line, four spaces per level, LF endings and a final LF; with nesting tracked, the
// line count follows from the element counts.
void TestDocument::lineLayout()
{
    QVERIFY(m_Document.endsWith('\n'));
    QVERIFY(!m_Document.contains('\r'));
    // The final LF is left out before splitting; it would otherwise add an empty last line that
    // fits no pattern.
    const QList<QByteArray> lines = m_Document.left(m_Document.size() - 1).split('\n');
    QCOMPARE(lines.first(), QByteArray("<?xml version=\"1.0\"?>"));

    // One permitted form of line. The patterns are anchored and fix the indentation, so no line
    // fits two of them; the other fields tell how the line changes the stack of open elements.
    struct Kind
    {
        QRegularExpression pattern;
        const char *parent; // element the line must stand in; "" for the document itself
        const char *opens;  // element the line opens, or nullptr
        const char *closes; // element the line closes, or nullptr
    };
    const Kind kinds[] = {
        {QRegularExpression("^<BIBLE NAME=\"[^\"<>&]+\">$"), "", "BIBLE", nullptr},
        {QRegularExpression("^    <BOOK NAME=\"[^\"<>&]+\">$"), "BIBLE", "BOOK", nullptr},
        {QRegularExpression("^        <CHAPTER NUMBER=\"[1-9][0-9]*\">$"), "BOOK", "CHAPTER",
         nullptr},
        {QRegularExpression("^            <VERSE NUMBER=\"[1-9][0-9]*\" TEXT=\"[^\"<>&]*\"/>$"),
         "CHAPTER", nullptr, nullptr},
        {QRegularExpression("^        </CHAPTER>$"), "CHAPTER", nullptr, "CHAPTER"},
        {QRegularExpression("^    </BOOK>$"), "BOOK", nullptr, "BOOK"},
        {QRegularExpression("^</BIBLE>$"), "BIBLE", nullptr, "BIBLE"},
    };

    QStringList open;
    bool closed = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines.at(i));
        const Kind *kind = nullptr;
        for (const Kind &candidate : kinds) {
            if (candidate.pattern.match(line).hasMatch()) {
                kind = &candidate;
                break;
            }
        }
        const QByteArray where = "line " + QByteArray::number(i + 1) + ": " + lines.at(i);
        // This has to come before kind is used. The second half refuses any line that follows
        // </BIBLE>.
        QVERIFY2(kind && !closed, where.constData());
        // The innermost open element must be the line's parent. A closing line names the element
        // it closes as its parent, so removeLast() below cannot meet an empty stack.
        QVERIFY2((open.isEmpty() ? QString() : open.last()) == QLatin1String(kind->parent),
                 where.constData());
        if (kind->opens)
            open.append(QLatin1String(kind->opens));
        if (kind->closes) {
            open.removeLast();
            closed = open.isEmpty();
        }
    }
    QVERIFY(closed);
    // One line for the declaration, two for BIBLE, two for each book and each chapter, and one for
    // each verse. One book with one chapter of two verses makes 1 + 2 + 2 + 2 + 2 = 9.
    QCOMPARE(lines.size(), 1 + 2 + 2 * m_Books.size() + 2 * m_Chapters + m_Verses);
}

// The program reads only BOOK, CHAPTER and VERSE; the document has nothing it would pass over
// apart from the BIBLE element and the whitespace between tags.
void TestDocument::onlyTheFourElements()
{
    // The cast matters where char is signed: there the byte 0xC3 is -61 and would not compare as
    // 0x80 or more.
    const auto outside = std::find_if(m_Document.cbegin(), m_Document.cend(), [](char p_Byte) {
        return p_Byte == '\0' || p_Byte == '&' || uchar(p_Byte) >= 0x80;
    });
    QVERIFY2(outside == m_Document.cend(), "only 7-bit ASCII, no NUL, no references");

    const QHash<QString, QStringList> attributesOf = {
        {QStringLiteral("BIBLE"), {QStringLiteral("NAME")}},
        {QStringLiteral("BOOK"), {QStringLiteral("NAME")}},
        {QStringLiteral("CHAPTER"), {QStringLiteral("NUMBER")}},
        {QStringLiteral("VERSE"), {QStringLiteral("NUMBER"), QStringLiteral("TEXT")}},
    };
    QXmlStreamReader reader(m_Document);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::EndElement:
            break;
        case QXmlStreamReader::Characters:
            QVERIFY(reader.isWhitespace());
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            QVERIFY2(attributesOf.contains(name), qPrintable(name));
            QStringList names;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                names.append(attribute.qualifiedName().toString());
            // Lists are compared, so the order counts too: a VERSE with TEXT ahead of NUMBER
            // fails.
            QCOMPARE(names, attributesOf.value(name));
            break;
        }
        // Comments, processing instructions, a DTD and entity references end up here, and so does
        // the Invalid token that the reader gives for malformed XML.
        default:
            QFAIL(qPrintable(QStringLiteral("unexpected token ") + reader.tokenString()));
        }
    }
    QVERIFY(!reader.hasError());
}

// Chapters run 1..n in every book; verse numbers ascend without repeats (gaps are allowed).
void TestDocument::numbering()
{
    for (const Book &book : qAsConst(m_Books)) {
        QVERIFY2(!book.chapters.isEmpty(), qPrintable(book.name));
        for (int c = 0; c < book.chapters.size(); ++c) {
            const Chapter &chapter = book.chapters.at(c);
            const QString where = book.name + QLatin1Char(' ') + chapter.number;
            QCOMPARE(chapter.number, QString::number(c + 1));
            QVERIFY2(!chapter.verses.isEmpty(), qPrintable(where));
            // Starting from 0 makes the first verse at least 1. Text that is not a number converts
            // to 0 and so fails as well. Verses 1, 2, 4 pass; 1, 2, 2 do not.
            int previous = 0;
            for (const Verse &verse : chapter.verses) {
                const int number = verse.number.toInt();
                QVERIFY2(number > previous, qPrintable(where + QLatin1Char(':') + verse.number));
                previous = number;
            }
        }
    }
}

void TestDocument::verseTexts()
{
    // Words of letters and the listed marks, joined by single spaces. Digits and double quotes are
    // not among them, so a verse number that slipped into the text is caught.
    static const QRegularExpression allowed(
        QStringLiteral("^[A-Za-z!'(),\\-.:;?]+( [A-Za-z!'(),\\-.:;?]+)*$"));
    QString shortest;
    QString longest;
    int minimum = INT_MAX;
    int maximum = 0;
    for (const Book &book : qAsConst(m_Books)) {
        for (const Chapter &chapter : book.chapters) {
            for (const Verse &verse : chapter.verses) {
                const QString where =
                    book.name + QLatin1Char(' ') + chapter.number + QLatin1Char(':') + verse.number;
                // Also rules out empty texts and leading, trailing or doubled spaces.
                QVERIFY2(allowed.match(verse.text).hasMatch(), qPrintable(where));
                // Strict comparisons here and below, so among verses of equal length the first in
                // document order is the one named.
                if (verse.text.size() < minimum) {
                    minimum = verse.text.size();
                    shortest = where;
                }
                if (verse.text.size() > maximum) {
                    maximum = verse.text.size();
                    longest = where;
                }
            }
        }
    }
    // Fixed facts of this text, which a verse cut short or two verses run together could upset.
    // "Jesus wept." has 11 characters.
    QCOMPARE(minimum, 11);
    QCOMPARE(shortest, QStringLiteral("John 11:35"));
    QCOMPARE(maximum, 528);
    QCOMPARE(longest, QStringLiteral("Esther 8:9"));
}

void TestDocument::bookNames()
{
    QStringList names;
    for (const Book &book : qAsConst(m_Books))
        names.append(book.name);
    QCOMPARE(names.size(), 66);
    // A set drops repeats, so equal sizes mean that no two books share a name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCOMPARE(names.first(), QStringLiteral("Genesis"));
    QCOMPARE(names.last(), QStringLiteral("Revelation"));
    // The name goes into the labels of the book's chapters and verses, as in "Psalm 23:1", so its
    // singular form is pinned down here and on the next line.
    QVERIFY(names.contains(QStringLiteral("Psalm")));
    QVERIFY(!names.contains(QStringLiteral("Psalms")));
    QVERIFY(names.contains(QStringLiteral("Song of Solomon")));
    QVERIFY(names.contains(QStringLiteral("1 Samuel")));
}

// The program's parser builds exactly the tree the plain reader sees, label for label.
void TestDocument::parserAgrees()
{
    // The parser makes its elements children of this object, so they are freed when the test
    // returns, even after a failed check.
    QObject owner;
    QList<BibleElement *> books;
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::decode(m_Document), &owner, books));
    QCOMPARE(books.size(), m_Books.size());
    int elements = 0;
    for (int b = 0; b < books.size(); ++b) {
        const Book &expected = m_Books.at(b);
        BibleElement *book = books.at(b);
        QCOMPARE(book->name(), expected.name);
        // Sizes are compared before the loop that indexes by them, at each level, so that at()
        // stays in range on both sides.
        QCOMPARE(book->elements().size(), expected.chapters.size());
        ++elements;
        for (int c = 0; c < expected.chapters.size(); ++c) {
            BibleElement *chapter = book->elements().at(c);
            const QString label = expected.name + QLatin1Char(' ') + expected.chapters.at(c).number;
            QCOMPARE(chapter->name(), label);
            const QVector<Verse> &verses = expected.chapters.at(c).verses;
            QCOMPARE(chapter->elements().size(), verses.size());
            ++elements;
            for (int v = 0; v < verses.size(); ++v) {
                BibleElement *verse = chapter->elements().at(v);
                QCOMPARE(verse->name(), label + QLatin1Char(':') + verses.at(v).number);
                QCOMPARE(verse->text(0), verses.at(v).text);
                QVERIFY(verse->elements().isEmpty());
                ++elements;
            }
        }
    }
    QCOMPARE(elements, m_Books.size() + m_Chapters + m_Verses);
    // Each element is a direct child of owner whatever its place in the tree, so an element that
    // was created but put in no list would show up as a surplus here.
    QCOMPARE(owner.children().size(), elements);
}

// The data file compiled into the program is the document, packed in qCompress's layout at the
// highest level.
void TestDocument::packedFile()
{
    const QByteArray packed = readFile(QStringLiteral(":/data/bible.dat"));
    // Four bytes of size prefix and two of zlib header are read below, and some data must follow
    // them.
    QVERIFY(packed.size() > 6);
    const auto *bytes = reinterpret_cast<const uchar *>(packed.constData());
    // The unpacked size, highest byte first: 00 01 00 02 stands for 65538. The bytes are read as
    // unsigned, so that one above 127 cannot spread its sign into the higher bits.
    const quint32 prefix = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) |
                           (quint32(bytes[2]) << 8) | quint32(bytes[3]);
    QCOMPARE(prefix, quint32(m_Document.size()));
    QCOMPARE(packed.mid(4, 2), QByteArray("\x78\xDA"));

    // qUncompress() is a judge outside the program's own code, as pack() and unpack() could agree
    // with each other on a wrong layout. The last comparison asks pack() for the very bytes of the
    // shipped file, not merely for some that unpack to the same text.
    QCOMPARE(ScriptureDocument::unpack(packed), m_Document);
    QCOMPARE(qUncompress(packed), m_Document);
    QCOMPARE(ScriptureDocument::pack(m_Document), packed);
}

// The build tool unpacks the shipped file to the document and reports the document's counts.
void TestDocument::packTool()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString packed = directory.filePath(QStringLiteral("bible.dat"));
    const QString unpacked = directory.filePath(QStringLiteral("bible.xml"));
    // The tool is a process of its own and cannot see this program's resources, so the packed file
    // is first copied to disk.
    QVERIFY(QFile::copy(QStringLiteral(":/data/bible.dat"), packed));

    QProcess tool;
    // Text mode: on Windows the tool's lines end in CR LF.
    tool.start(QStringLiteral(LUMORIA_BIBLEPACK), {QStringLiteral("unpack"), packed, unpacked},
               QIODevice::ReadOnly | QIODevice::Text);
    // False as well when the tool could not be started, so the exit code below belongs to a run
    // that ended.
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(readFile(unpacked), m_Document);
    const QString statistics = QString::fromUtf8(tool.readAllStandardOutput());
    // The line end is part of each text searched for, so that a count of 66 is not found in
    // "books: 660".
    QVERIFY2(statistics.contains(QStringLiteral("books: %1\n").arg(m_Books.size())) &&
                 statistics.contains(QStringLiteral("chapters: %1\n").arg(m_Chapters)) &&
                 statistics.contains(QStringLiteral("verses: %1\n").arg(m_Verses)),
             qPrintable(statistics));

    // A file that is not a data file is refused, and nothing is written.
    const QString refused = directory.filePath(QStringLiteral("refused.xml"));
    // execute() gives -2 when the tool cannot be started and -1 when it crashes, so 1 means that
    // the tool ran and refused the file itself.
    QCOMPARE(QProcess::execute(QStringLiteral(LUMORIA_BIBLEPACK),
                               {QStringLiteral("unpack"),
                                QStringLiteral(LUMORIA_SOURCE_DIR "/resources/data/bible.xml"),
                                refused}),
             1);
    QVERIFY(!QFile::exists(refused));
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
