// Loading scripture data files into the main window: one file through readBookFromFile, and the
// resource directory through fillBooks. Built without the program's resources, so that the
// directory holds only the fixtures each case registers.

#include "addressspacecap.h"
#include "bibleelement.h"
#include "datafixture.h"
#include "mainwindow.h"
#include "scripturedocument.h"
#include "scripturetree.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <iterator>

namespace {

// The length goes into the first four bytes, highest byte first, which is the layout qCompress
// writes ahead of its zlib stream. The array is taken by value, so the caller's packed bytes stay
// as they were and can serve several rows with different prefixes.
QByteArray withPrefix(QByteArray p_Packed, quint32 p_Length)
{
    p_Packed[0] = char(p_Length >> 24);
    p_Packed[1] = char(p_Length >> 16);
    p_Packed[2] = char(p_Length >> 8);
    p_Packed[3] = char(p_Length);
    return p_Packed;
}

// A short write counts as a failure, like a file that does not open. Opening with WriteOnly
// truncates, so a later case may reuse a path. The file is closed and flushed when it goes out of
// scope, before the caller hands the path to the loader.
bool writeFile(const QString &p_Path, const QByteArray &p_Data)
{
    QFile file(p_Path);
    return file.open(QIODevice::WriteOnly) && file.write(p_Data) == p_Data.size();
}

// The window's elements, walked from the books. Every element is a direct child of the window,
// in creation order; the books are the ones no other element lists.
struct Loaded
{
    // Taken from the list widget, not from the elements, so that a test can hold the two against
    // each other.
    QStringList rows;
    QStringList bookNames;
    // One line per element in walking order, marked B, C or V for its depth: "B Genesis", "C
    // Genesis 1", and verses with their text after " = ".
    QStringList tree;
    // Counts every direct BibleElement child of the window, while reached counts the visits of the
    // walk. The two differ if an element is listed under two parents or lies deeper than a verse.
    int created = 0;
    int reached = 0;
};

// A first pass gathers each element that some other element lists; a second pass starts a
// three-level walk from those left over. An element that was created but never attached therefore
// shows up as an extra "B" line instead of going unnoticed.
Loaded loaded(MainWindow &p_Window)
{
    Loaded result;
    const QList<BibleElement *> all =
        p_Window.findChildren<BibleElement *>(QString(), Qt::FindDirectChildrenOnly);
    result.created = all.size();
    // The set has to be complete before the second loop starts, since whether an element is a book
    // depends on the lists of all the others.
    QSet<BibleElement *> listed;
    for (BibleElement *element : all) {
        for (BibleElement *child : element->elements())
            listed.insert(child);
    }
    for (BibleElement *book : all) {
        if (listed.contains(book))
            continue;
        result.bookNames.append(book->name());
        result.tree.append(QStringLiteral("B ") + book->name());
        ++result.reached;
        for (BibleElement *chapter : book->elements()) {
            result.tree.append(QStringLiteral("C ") + chapter->name());
            ++result.reached;
            for (BibleElement *verse : chapter->elements()) {
                result.tree.append(QStringLiteral("V ") + verse->name() + QStringLiteral(" = ") +
                                   verse->text(0));
                ++result.reached;
            }
        }
    }
    auto *books = p_Window.findChild<QListWidget *>(QStringLiteral("book_box"));
    for (int row = 0; row < books->count(); ++row)
        result.rows.append(books->item(row)->text());
    return result;
}

// The tree and the verdict of both ways of reading a document, the decoded text and the bytes.
struct BothWays
{
    QStringList fromText;
    QStringList fromBytes;
    bool textWellFormed = false;
    bool bytesWellFormed = false;
};

// When decoding yields an empty text, neither reader runs and the result keeps its defaults, so
// both sides compare equal. Otherwise the trees are turned into strings here, while the owner
// passed to both readers is still alive.
BothWays readBothWays(const QByteArray &p_Document)
{
    BothWays result;
    QObject owner;
    QList<BibleElement *> books;
    const QString text = ScriptureDocument::decode(p_Document);
    if (!text.isEmpty()) {
        result.textWellFormed = ScriptureDocument::parse(text, &owner, books);
        result.fromText = describeTree(books);
        // The list holds plain pointers, so clearing it deletes nothing; it keeps the books of the
        // first reading out of the second tree.
        books.clear();
        result.bytesWellFormed = ScriptureDocument::parseDocument(p_Document, &owner, books);
        result.fromBytes = describeTree(books);
    }
    return result;
}

// Collects the messages of one logging category while it lives.
class LogCapture
{
public:
    // The category and the empty list are set before the handler goes in, so that the first
    // message already meets the right state. The category pointer is kept without copying its
    // text, and must stay valid as long as messages can arrive.
    explicit LogCapture(const char *p_Category)
    {
        s_Category = p_Category;
        s_Messages.clear();
        m_Previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts back the handler that was active before, so captures must end in the reverse order of
    // their start.
    ~LogCapture() { qInstallMessageHandler(m_Previous); }
    QStringList messages() const { return s_Messages; }

private:
    // While installed this replaces the previous handler and forwards nothing: messages of another
    // type or category are dropped. The category names are compared as text, because equal names
    // need not share one address.
    static void handle(QtMsgType p_Type, const QMessageLogContext &p_Context,
                       const QString &p_Message)
    {
        if (p_Type == QtWarningMsg && p_Context.category &&
            qstrcmp(p_Context.category, s_Category) == 0)
            s_Messages.append(p_Message);
    }

    // A Qt message handler is a plain function without a user argument, so what it needs must be
    // static. Two captures alive at once would share and overwrite this state.
    static const char *s_Category;
    static QStringList s_Messages;
    QtMessageHandler m_Previous;
};

const char *LogCapture::s_Category = nullptr;
QStringList LogCapture::s_Messages;

} // namespace

// Qt Test runs the private slots as test functions, calls initTestCase before the others, and
// takes the rows of a test from the slot of the same name ending in _data.
class TestLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readBookFromFile_data();
    void readBookFromFile();
    void positionsArePerFile();
    void fillBooks_data();
    void fillBooks();
    void freshElement();
    void deletingAnElementKeepsItsChildren();
    void bytesReadLikeText_data();
    void bytesReadLikeText();
    void damagedBytesReadLikeText();
    void warnsWhatFailed_data();
    void warnsWhatFailed();

private:
    // Declared outside the slots section, so that Qt Test does not take it for a test function.
    QString read(MainWindow &p_Window, const QString &p_File);

    // Shared by all test functions and removed with the test object. Files are named after the
    // data row, so functions that use the same row name overwrite each other's file, which is
    // harmless as each row writes its file before reading it.
    QTemporaryDir m_Directory;
};

void TestLoader::initTestCase()
{
    QVERIFY(m_Directory.isValid());
    // A new window loads this directory by itself. If it existed here, its books would turn up in
    // every expected tree, and the comparisons would fail for reasons unrelated to their own
    // files.
    QVERIFY(!QDir(QStringLiteral("://data/")).exists());
}

// Calls the loader by name through the meta-object system, so it need not be public. The
// connection must be direct, because a queued call cannot deliver a return value.
QString TestLoader::read(MainWindow &p_Window, const QString &p_File)
{
    // Two marker texts keep a call that never took place apart from a real result: no row expects
    // either of them, while a null or empty string would match some.
    QString result = QStringLiteral("(not called)");
    // Lives until this function returns, so it spans the loader's call but not the checks the test
    // makes afterwards.
    AddressSpaceCap cap;
    if (!QMetaObject::invokeMethod(&p_Window, "readBookFromFile", Qt::DirectConnection,
                                   Q_RETURN_ARG(QString, result), Q_ARG(QString, p_File)))
        return QStringLiteral("(no such slot)");
    return result;
}

void TestLoader::readBookFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("tree");

    // Null and empty are different answers. Null means that the file gave no text to parse; empty
    // means that a document was parsed but was broken, held no BOOK, or ended with a book that has
    // no name.
    const QString none;
    const QString empty = QLatin1String("");
    // The result column holds the name of the last book in the file: with Genesis and Exodus in
    // one file, "Exodus" is expected. Rows made here always have a file on disk; the missing file
    // is added by hand below.
    auto row = [](const char *p_Name, const QByteArray &p_File, const QString &p_Result,
                  const QStringList &p_Tree) {
        QTest::newRow(p_Name) << p_File << true << p_Result << p_Tree;
    };

    // Well-formed documents; qCompress stands for any other writer of the layout.
    row("two books", qCompress(bible(genesis + exodus)), "Exodus", genesisTree + exodusTree);
    row("packed at the highest level", ScriptureDocument::pack(bible(genesis)), "Genesis",
        genesisTree);
    // The root's NAME must not leak into the result or into the tree.
    row("BIBLE with another NAME",
        qCompress("<?xml version=\"1.0\"?><BIBLE NAME=\"Other\">" + genesis + "</BIBLE>"),
        "Genesis", genesisTree);
    row("BIBLE without NAME", qCompress("<BIBLE>" + genesis + "</BIBLE>"), "Genesis", genesisTree);
    // Element names are case-sensitive, so "Verse" and "book" are skipped just like TITLE and
    // NOTE. Two of the skipped elements carry the name Exodus, which would replace Genesis in the
    // result if either were taken for a book.
    row("attributes reordered, extra attributes and elements",
        qCompress(bible("<BOOK LANG=\"en\" NAME=\"Genesis\"><TITLE NAME=\"Exodus\">First</TITLE>"
                        "<CHAPTER TITLE=\"x\" NUMBER=\"1\"><Verse NUMBER=\"9\" TEXT=\"case\"/>"
                        "<VERSE TEXT=\"In the beginning\" ID=\"v1\" NUMBER=\"1\"/>"
                        "<NOTE NUMBER=\"7\" TEXT=\"note\"/>"
                        "<VERSE NUMBER=\"2\" TEXT=\"And the earth\"/></CHAPTER>"
                        "<book NAME=\"Exodus\"/></BOOK>")),
        "Genesis", genesisTree);
    // Verse text comes from the TEXT attribute alone. The verse is still created, with nothing
    // after the equals sign.
    row("text as element content",
        qCompress(bible("<BOOK NAME=\"Genesis\"><CHAPTER NUMBER=\"1\">"
                        "<VERSE NUMBER=\"1\">In the beginning</VERSE></CHAPTER></BOOK>")),
        "Genesis", {"B Genesis", "C Genesis 1", "V Genesis 1:1 = "});
    row("character references",
        qCompress(bible("<BOOK NAME=\"A &amp; B\"><CHAPTER NUMBER=\"1\">"
                        "<VERSE NUMBER=\"1\" TEXT=\"&lt;said&gt; &#39;yea&#39;\"/>"
                        "</CHAPTER></BOOK>")),
        "A & B", {"B A & B", "C A & B 1", "V A & B 1:1 = <said> 'yea'"});
    // A verse is named by its NUMBER, not by its place in the list: the third verse here is 1:4.
    row("verse numbers 1, 2, 4",
        qCompress(bible("<BOOK NAME=\"Jude\"><CHAPTER NUMBER=\"1\">"
                        "<VERSE NUMBER=\"1\" TEXT=\"a\"/><VERSE NUMBER=\"2\" TEXT=\"b\"/>"
                        "<VERSE NUMBER=\"4\" TEXT=\"d\"/></CHAPTER></BOOK>")),
        "Jude", {"B Jude", "C Jude 1", "V Jude 1:1 = a", "V Jude 1:2 = b", "V Jude 1:4 = d"});
    row("chapter starting at verse 2",
        qCompress(bible("<BOOK NAME=\"Amos\"><CHAPTER NUMBER=\"8\">"
                        "<VERSE NUMBER=\"2\" TEXT=\"b\"/><VERSE NUMBER=\"3\" TEXT=\"c\"/>"
                        "</CHAPTER></BOOK>")),
        "Amos", {"B Amos", "C Amos 8", "V Amos 8:2 = b", "V Amos 8:3 = c"});
    // NUMBER is never converted, so the leading zero of "07" and the letter in "1a" survive into
    // the names.
    row("numbers taken as text",
        qCompress(bible("<BOOK NAME=\"Amos\"><CHAPTER NUMBER=\"07\">"
                        "<VERSE NUMBER=\"1a\" TEXT=\"b\"/></CHAPTER></BOOK>")),
        "Amos", {"B Amos", "C Amos 07", "V Amos 07:1a = b"});
    row("books without chapters and verses",
        qCompress(bible("<BOOK NAME=\"Obadiah\"/><BOOK NAME=\"Jude\"><CHAPTER NUMBER=\"1\"/>"
                        "</BOOK>")),
        "Jude", {"B Obadiah", "B Jude", "C Jude 1"});
    // A missing attribute counts as empty text and the separators stay. A book without a name
    // gives chapter " 1" and verse " 1:1", hence the two spaces after the letter in the expected
    // lines.
    row("missing attributes",
        qCompress(bible("<BOOK NAME=\"Genesis\"><CHAPTER><VERSE NUMBER=\"1\"/>"
                        "<VERSE TEXT=\"x\"/></CHAPTER></BOOK>"
                        "<BOOK><CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"y\"/></CHAPTER>"
                        "</BOOK>")),
        empty,
        {"B Genesis", "C Genesis ", "V Genesis :1 = ", "V Genesis : = x", "B ", "C  1",
         "V  1:1 = y"});

    // The text layer: always UTF-8, a byte-order mark skipped, bad sequences replaced.
    row("byte-order mark", qCompress("\xEF\xBB\xBF" + bible(genesis)), "Genesis", genesisTree);
    row("declared encoding ignored",
        qCompress("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><BIBLE>"
                  "<BOOK NAME=\"G\xC3\xA9nesis\"/></BIBLE>"),
        QString::fromUtf8("G\xC3\xA9nesis"), {QString::fromUtf8("B G\xC3\xA9nesis")});
    // The literal is split after \xFF because a hexadecimal escape takes in every hex digit that
    // follows, and the "b" would become part of it. The single bad byte must come out as one
    // U+FFFD between "a" and "b".
    row("malformed UTF-8",
        qCompress(bible("<BOOK NAME=\"Job\"><CHAPTER NUMBER=\"1\">"
                        "<VERSE NUMBER=\"1\" TEXT=\"a\xFF"
                        "b\"/></CHAPTER></BOOK>")),
        "Job", {"B Job", "C Job 1", QStringLiteral("V Job 1:1 = a") + QChar(0xFFFD) + "b"});
    // The text ends at the NUL, which leaves CHAPTER, BOOK and BIBLE open, so the result is empty.
    // What was built before stays: book, chapter and verse 1, the first three lines of
    // genesisTree. The NUL is made with a count, since a plain literal would end at it.
    row("NUL in the middle",
        qCompress(bible("<BOOK NAME=\"Genesis\"><CHAPTER NUMBER=\"1\">"
                        "<VERSE NUMBER=\"1\" TEXT=\"In the beginning\"/>" +
                        QByteArray(1, '\0') + "<VERSE NUMBER=\"2\" TEXT=\"lost\"/>" +
                        "</CHAPTER></BOOK>")),
        empty, genesisTree.mid(0, 3));
    // Here the root is already closed when the NUL cuts the text, so the document is well-formed
    // and the name is returned.
    row("NUL after the document",
        qCompress(bible(genesis) + QByteArray(1, '\0') + "<BOOK NAME=\"Lost\"/>"), "Genesis",
        genesisTree);

    // Documents that are read only in part.
    row("no BOOK", qCompress(bible("<TITLE/>")), empty, {});
    // The cut falls inside the tag of verse 3, so no element comes of it. The two complete verses
    // are kept although the result is empty.
    row("broken mid-chapter",
        qCompress("<BIBLE><BOOK NAME=\"Genesis\"><CHAPTER NUMBER=\"1\">"
                  "<VERSE NUMBER=\"1\" TEXT=\"In the beginning\"/>"
                  "<VERSE NUMBER=\"2\" TEXT=\"And the earth\"/><VERSE NUMBER=\"3\" TEX"),
        empty, genesisTree);
    // The error is the closing BOOK tag while CHAPTER is still open. Exodus appears once in the
    // expected tree, from the broken book; the intact copy after the error must not be reached.
    row("broken after a complete book",
        qCompress(bible(genesis +
                        "<BOOK NAME=\"Exodus\"><CHAPTER NUMBER=\"1\">"
                        "<VERSE NUMBER=\"1\" TEXT=\"Now these\"/></BOOK>" +
                        exodus)),
        empty, genesisTree + exodusTree);
    row("CHAPTER before any BOOK",
        qCompress(bible("<CHAPTER NUMBER=\"9\"><VERSE NUMBER=\"1\" TEXT=\"stray\"/></CHAPTER>" +
                        genesis)),
        "Genesis", genesisTree);
    row("VERSE before any CHAPTER",
        qCompress(bible("<BOOK NAME=\"Genesis\"><VERSE NUMBER=\"9\" TEXT=\"stray\"/>"
                        "<CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"In the beginning\"/>"
                        "<VERSE NUMBER=\"2\" TEXT=\"And the earth\"/></CHAPTER></BOOK>")),
        "Genesis", genesisTree);
    // A new BOOK does not close the current chapter. Verse 3 therefore goes to Genesis 1 and is
    // named 1:3 there, until the next CHAPTER takes over.
    row("VERSE after a new BOOK joins the previous chapter",
        qCompress(bible(genesis + "<BOOK NAME=\"Exodus\"><VERSE NUMBER=\"3\" TEXT=\"joined\"/>"
                                  "<CHAPTER NUMBER=\"1\"><VERSE NUMBER=\"1\" TEXT=\"Now these\"/>"
                                  "</CHAPTER></BOOK>")),
        "Exodus", genesisTree + QStringList{"V Genesis 1:3 = joined"} + exodusTree);

    // Files that unpack to nothing add nothing.
    const QByteArray packed = qCompress(bible(genesis + exodus));
    // The unpacked size, which is the correct prefix. The rows below that are off by one use it to
    // miss by a single byte in each direction.
    const auto length = quint32(bible(genesis + exodus).size());
    QByteArray damaged = packed;
    // Exclusive-or with a nonzero value always changes the byte, so the damage is certain whatever
    // stood there. The middle lies well past the prefix, inside the zlib stream.
    damaged[packed.size() / 2] = char(damaged.at(packed.size() / 2) ^ 0x55);
    row("NUL at the start", qCompress(QByteArray(1, '\0') + bible(genesis)), none, {});
    row("empty file", QByteArray(""), none, {});
    QTest::newRow("missing file") << QByteArray() << false << none << QStringList();
    // The size is given because a byte array made from a bare literal ends at the first NUL, which
    // would turn this row into a second empty file.
    row("shorter than a prefix", QByteArray("\0\0\1", 3), none, {});
    // For empty input qCompress writes four zero bytes and no stream, so this file is a prefix of
    // zero and nothing else.
    row("empty document", qCompress(QByteArray()), none, {});
    row("not a container", bible(genesis), none, {});
    row("damaged stream", damaged, none, {});
    row("stream cut short", packed.left(packed.size() - 12), none, {});
    // A zlib stream ends in a four-byte checksum of the unpacked data. All the compressed data is
    // present in this row, yet the file is refused because the stream is not complete.
    row("checksum cut off", packed.left(packed.size() - 4), none, {});
    row("inflates to more than the prefix", withPrefix(packed, length - 1), none, {});
    row("inflates to less than the prefix", withPrefix(packed, length + 1), none, {});
    row("prefix of 4 GiB", withPrefix(packed, 0xFFFFFFFFu), none, {});
    // The stream unpacks to one byte, so these two rows claim a size far beyond what the file can
    // deliver and must end in a null result like any other wrong prefix.
    row("prefix of 1.5 GiB, tiny stream", withPrefix(qCompress("x"), 0x60000000u), none, {});
    row("prefix of 512 MiB, tiny stream", withPrefix(qCompress("x"), 0x20000000u), none, {});
}

void TestLoader::readBookFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    QFETCH(QString, result);
    QFETCH(QStringList, tree);

    // The row name serves as the file name. For the missing file nothing is written, so the path
    // does not exist.
    const QString path = m_Directory.filePath(QString::fromLatin1(QTest::currentDataTag()));
    if (exists)
        QVERIFY(writeFile(path, file));

    MainWindow window;
    const QString actual = read(window, path);
    QCOMPARE(actual, result);
    // QCOMPARE treats a null and an empty string as equal, so the difference between the two needs
    // a check of its own.
    QCOMPARE(actual.isNull(), result.isNull());

    const Loaded after = loaded(window);
    QCOMPARE(after.tree, tree);
    // Each book must have its row in the list widget, in the same order, even when the document
    // broke off after it.
    QCOMPARE(after.rows, after.bookNames);
    QCOMPARE(after.reached, after.created);
}

// The current book and chapter belong to one file: a stray chapter or verse at the start of the
// next file does not attach to what the previous file left open.
void TestLoader::positionsArePerFile()
{
    const QString first = m_Directory.filePath(QStringLiteral("first.dat"));
    const QString second = m_Directory.filePath(QStringLiteral("second.dat"));
    QVERIFY(writeFile(first, qCompress(bible(genesis))));
    QVERIFY(
        writeFile(second, qCompress(bible("<VERSE NUMBER=\"3\" TEXT=\"stray\"/>"
                                          "<CHAPTER NUMBER=\"2\"><VERSE NUMBER=\"1\" TEXT=\"x\"/>"
                                          "</CHAPTER>" +
                                          exodus))));

    // Both files go through the same window, which is what lets a position survive by mistake. In
    // that case the stray verse would appear as "Genesis 1:3" and the stray chapter as "Genesis
    // 2".
    MainWindow window;
    QCOMPARE(read(window, first), QStringLiteral("Genesis"));
    QCOMPARE(read(window, second), QStringLiteral("Exodus"));
    const Loaded after = loaded(window);
    QCOMPARE(after.tree, genesisTree + exodusTree);
    QCOMPARE(after.rows, (QStringList{"Genesis", "Exodus"}));
    QCOMPARE(after.reached, after.created);
}

void TestLoader::fillBooks_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QStringList>("rows");

    // The number in each verse text changes from verse to verse, 919 for the first and 838 for the
    // second, so that the text does not simply repeat and the packed size grows with the number of
    // verses.
    auto book = [](const QByteArray &p_Name, int p_Verses) {
        QByteArray xml = "<BOOK NAME=\"" + p_Name + "\"><CHAPTER NUMBER=\"1\">";
        for (int verse = 1; verse <= p_Verses; ++verse) {
            xml += "<VERSE NUMBER=\"" + QByteArray::number(verse) + "\" TEXT=\"" + p_Name +
                   " verse " + QByteArray::number(verse * 7919 % 1000) + "\"/>";
        }
        return xml + "</CHAPTER></BOOK>";
    };
    const QByteArray small = qCompress(bible(book("Revelation", 1)));
    const QByteArray middle = qCompress(bible(book("Genesis", 20) + book("Exodus", 20)));
    const QByteArray large = qCompress(bible(book("Leviticus", 200)));
    // The first row depends on this order of packed sizes; if compression ever upset it, the row
    // would no longer test what it claims.
    QVERIFY(small.size() < middle.size() && middle.size() < large.size());

    // Named so that neither name order gives the order of sizes.
    QTest::newRow("smaller files first")
        << QStringList{"a.dat", "b.dat", "c.dat"} << QByteArrayList{middle, small, large}
        << QStringList{"Revelation", "Genesis", "Exodus", "Leviticus"};
    QTest::newRow("suffix in capitals")
        << QStringList{"BIBLE.DAT"} << QByteArrayList{small} << QStringList{"Revelation"};
    // The last name is the bare word "dat", which has no dot and so no suffix.
    QTest::newRow("other suffixes")
        << QStringList{"bible.xml", "bible.dat.bak", "bible.datx", "dat"}
        << QByteArrayList{small, small, small, small} << QStringList();
    QTest::newRow("bad files among good ones")
        << QStringList{"a.dat", "b.dat", "c.dat"}
        << QByteArrayList{"junk", qCompress(bible(book("Genesis", 2)).left(180)), large}
        << QStringList{"Genesis", "Leviticus"};
    QTest::newRow("no data file") << QStringList() << QByteArrayList() << QStringList();
}

void TestLoader::fillBooks()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, contents);
    QFETCH(QStringList, rows);

    // Must exist before the window, which reads the directory while it is constructed.
    const DataFixture data(names, contents);
    // Without this check a fixture that failed to register would pass the rows that expect no
    // books.
    QVERIFY2(data.isValid(), qPrintable(data.error()));

    {
        // The inner block ends the window before the fixture, and lets the tree widget below reuse
        // the name of the fetched column.
        MainWindow window;
        const Loaded after = loaded(window);
        QCOMPARE(after.rows, rows);
        QCOMPARE(after.bookNames, rows);

        auto *books = window.findChild<QListWidget *>(QStringLiteral("book_box"));
        auto *contents = window.findChild<QTreeWidget *>(QStringLiteral("contents_list"));
        auto *reference = window.findChild<QLabel *>(QStringLiteral("name_edit"));
        auto *text = window.findChild<QLabel *>(QStringLiteral("text_label"));
        // After loading, the first book is selected and its first chapter and verse are shown.
        // Without books there is no current row, which Qt reports as -1, and the other widgets
        // stay empty.
        QCOMPARE(books->currentRow(), rows.isEmpty() ? -1 : 0);
        if (rows.isEmpty()) {
            QCOMPARE(contents->topLevelItemCount(), 0);
            QVERIFY(reference->text().isEmpty());
            QVERIFY(text->text().isEmpty());
        } else {
            QCOMPARE(contents->topLevelItem(0)->text(0), rows.first() + QStringLiteral(" 1"));
            QCOMPARE(reference->text(), rows.first() + QStringLiteral(" 1:1"));
        }
    }
}

void TestLoader::freshElement()
{
    BibleElement element(nullptr);
    QVERIFY(element.name().isNull());
    QVERIFY(element.elements().isEmpty());
}

// The tree is held in plain lists: an element owns none of the elements it lists.
void TestLoader::deletingAnElementKeepsItsChildren()
{
    QObject owner;
    auto *chapter = new BibleElement(&owner);
    auto *verse = new BibleElement(&owner);
    chapter->elements().append(verse);
    // Becomes null by itself when the verse is destroyed, so it can be tested after the deletion
    // without touching freed memory.
    QPointer<BibleElement> survivor(verse);
    delete chapter;
    QVERIFY(!survivor.isNull());
    // The one child left is the verse: the chapter took itself off the owner's list when it was
    // deleted.
    QCOMPARE(owner.children().size(), 1);
}

void TestLoader::bytesReadLikeText_data()
{
    QTest::addColumn<QByteArray>("document");

    // Long enough that the bytes reach the parser in more than one slice.
    QByteArray verses;
    // Every verse holds a two-byte and a three-byte character, so that the long document is not
    // plain ASCII.
    for (int verse = 1; verse <= 900; ++verse)
        verses += "<VERSE NUMBER=\"" + QByteArray::number(verse) +
                  "\" TEXT=\"And it came to pass " + QByteArray::number(verse * 7919) +
                  " caf\xC3\xA9 \xE2\x82\xAC\"/>\n";
    const QByteArray large =
        bible("<BOOK NAME=\"Genesis\"><CHAPTER NUMBER=\"1\">" + verses + "</CHAPTER></BOOK>");

    QTest::newRow("plain") << bible(genesis + exodus);
    QTest::newRow("large") << large;
    QTest::newRow("large, cut off") << large.left(large.size() * 2 / 3);
    QTest::newRow("large, broken late") << large.left(large.size() - 200) + "<<" + large.right(200);
    QTest::newRow("large, NUL late") << large.left(large.size() - 300) + '\0' + large.right(300);
    // \xC3 announces a two-byte sequence, but "(" cannot continue one. Both readers must replace
    // the bad byte and keep the bracket in the same way.
    QTest::newRow("large, malformed UTF-8 late")
        << large.left(large.size() - 300) + "\xC3(" + large.right(300);
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + bible(genesis);
    QTest::newRow("two byte-order marks") << "\xEF\xBB\xBF\xEF\xBB\xBF" + bible(genesis);
    // These two bytes are not valid UTF-8, and an XML parser that works out the encoding by itself
    // would take them as a sign of UTF-16. The reading of bytes must not switch.
    QTest::newRow("UTF-16 mark") << "\xFF\xFE" + bible(genesis);
    QTest::newRow("declared UTF-16")
        << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + bible(genesis).mid(22);
    QTest::newRow("declared Latin-1") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><BIBLE><BOOK NAME=\"G\xC3\xA9\"/>"
        "</BIBLE>");
    // The first two bytes of a three-byte character, with nothing after them. A reader fed in
    // pieces has to settle such a remainder at the end of its input, as decoding in one go does.
    QTest::newRow("incomplete sequence at the end") << bible(genesis) + "\xE2\x82";
    QTest::newRow("incomplete sequence in a name") << bible("<BOOK NAME=\"G\xE2\x82\"/>");
    // UTF-8 forbids encoded surrogates such as this U+D800, and the next row's two-byte form of a
    // slash. The readers must agree on how many replacement characters each one yields.
    QTest::newRow("surrogate encoded") << bible("<BOOK NAME=\"G\xED\xA0\x80\"/>");
    QTest::newRow("overlong") << bible("<BOOK NAME=\"G\xC0\xAF\"/>");
    QTest::newRow("noncharacter") << bible("<BOOK NAME=\"G\xEF\xBF\xBE\"/>");
    QTest::newRow("beyond U+10FFFF") << bible("<BOOK NAME=\"G\xF4\x90\x80\x80\"/>");
    // Lies outside the basic plane, so it takes four bytes in UTF-8 but two code units in a
    // QString.
    QTest::newRow("four-byte character") << bible("<BOOK NAME=\"G\xF0\x9F\x93\x96\"/>");
    QTest::newRow("shorter than four bytes") << QByteArray("<a/");
    QTest::newRow("one byte") << QByteArray("<");
}

// The loader reads the unpacked bytes without decoding them first; it must build exactly the
// tree, and reach exactly the verdict, of reading the decoded text.
void TestLoader::bytesReadLikeText()
{
    QFETCH(QByteArray, document);
    const BothWays read = readBothWays(document);
    QCOMPARE(read.fromBytes, read.fromText);
    QCOMPARE(read.bytesWellFormed, read.textWellFormed);
}

// The same on documents damaged at random, byte by byte, around the places the reader feeds
// itself the next slice.
void TestLoader::damagedBytesReadLikeText()
{
    QByteArray verses;
    // The filler runs from 0 to 96 letters, so verses differ in length: verse 96 carries 96
    // letters and verse 97 none.
    for (int verse = 1; verse <= 700; ++verse)
        verses += "<VERSE NUMBER=\"" + QByteArray::number(verse) + "\" TEXT=\"w\xC3\xA9 " +
                  QByteArray(verse % 97, 'a') + "\"/>";
    const QByteArrayList seeds = {
        bible(genesis + exodus),
        bible("<BOOK NAME=\"Job\"><CHAPTER NUMBER=\"1\">" + verses + "</CHAPTER></BOOK>")};
    // Markup that opens, closes or breaks a construct, and bytes that are incomplete or invalid in
    // UTF-8. The NUL is built with a count so that it does not become an empty piece.
    const QByteArray pieces[] = {"<",
                                 ">",
                                 "\"",
                                 "/>",
                                 "&",
                                 "&amp;",
                                 QByteArray(1, '\0'),
                                 "\xC3",
                                 "\xA9",
                                 "\xFF",
                                 "\xEF\xBB\xBF",
                                 "<BOOK NAME=\"x\">",
                                 "<VERSE NUMBER=\"1\" TEXT=\"y\"/>",
                                 "]]>",
                                 "<!--"};
    // The fixed seed makes every run produce the same documents, so a failing round can be
    // repeated.
    QRandomGenerator random(12);
    for (int round = 0; round < 600; ++round) {
        QByteArray document = seeds.at(round % seeds.size());
        // One to three edits follow each other on the same copy. Each removes at most eight bytes,
        // so the document cannot become empty and there is always a position to pick.
        for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
            // Half the edits fall near the first slice boundary, where a token may be split.
            const int at = random.bounded(2) && document.size() > 65536 + 64
                               ? 65536 - 32 + random.bounded(64)
                               : random.bounded(document.size());
            const QByteArray &piece = pieces[random.bounded(int(std::size(pieces)))];
            switch (random.bounded(3)) {
            case 0:
                document.insert(at, piece);
                break;
            case 1:
                document.remove(at, 1 + random.bounded(8));
                break;
            default:
                // Overwrites as many bytes as the piece has, so the length stays the same unless
                // the piece runs past the end.
                document.replace(at, piece.size(), piece);
            }
        }
        const BothWays read = readBothWays(document);
        QVERIFY2(read.fromBytes == read.fromText && read.bytesWellFormed == read.textWellFormed,
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestLoader::warnsWhatFailed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("warning"); // the part after the file name; empty for none

    const QByteArray packed = qCompress(bible(genesis));
    QByteArray damaged = packed;
    damaged[packed.size() / 2] = char(damaged.at(packed.size() / 2) ^ 0x55);

    auto row = [](const char *p_Name, const QByteArray &p_File, const char *p_Warning) {
        QTest::newRow(p_Name) << p_File << true << QString::fromLatin1(p_Warning);
    };
    // The system's own description of the error follows this prefix and is left out, as it differs
    // between platforms.
    QTest::newRow("missing file") << QByteArray() << false << QStringLiteral("file: ");
    row("empty file", "", "container: shorter than its 4-byte length prefix");
    row("prefix of 4 GiB", withPrefix(packed, 0xFFFFFFFFu),
        "container: a length prefix of 4294967295 bytes is not possible");
    row("damaged stream", damaged, "inflate: the zlib stream is damaged");
    // This file unpacks without error and fails only at the stage after that, so the warning must
    // name the text and not the container.
    row("NUL at the start", qCompress(QByteArray(1, '\0') + bible(genesis)),
        "text: the document is empty up to its first NUL byte");
    // The third line is 29 characters long, 21 for the BOOK tag and 8 for the unfinished CHAPTER,
    // so the column is the end of the input.
    row("broken on line 3",
        qCompress("<?xml version=\"1.0\"?>\n<BIBLE>\n<BOOK NAME=\"Genesis\"><CHAPTER"),
        "XML: line 3, column 29: Premature end of document.");
    // Column 14 is the "G" that stands where a quote is required: two spaces, then eleven
    // characters up to the equals sign. The parser's wording after it is left open.
    row("not well-formed on line 2", qCompress("<BIBLE>\n  <BOOK NAME=Genesis/></BIBLE>"),
        "XML: line 2, column 14: ");
    row("loaded", packed, "");
    // A well-formed document without books returns an empty name, yet it is not a failure and must
    // stay silent.
    row("no BOOK", qCompress(bible("<TITLE/>")), "");
}

// A file that fails to load says which one and at which stage, once, in the loader's category;
// unless that category is enabled, the program says nothing at all.
void TestLoader::warnsWhatFailed()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    QFETCH(QString, warning);

    const QString path = m_Directory.filePath(QString::fromLatin1(QTest::currentDataTag()));
    if (exists)
        QVERIFY(writeFile(path, file));

    // The pass with empty rules also covers the files that fail: they must produce no message
    // while the category is off.
    for (const bool enabled : {false, true}) {
        QLoggingCategory::setFilterRules(enabled ? QStringLiteral("lumoria.loader.warning=true")
                                                 : QString());
        // Built before the capture starts, so that messages from constructing the window are not
        // counted.
        MainWindow window;
        QStringList messages;
        {
            const LogCapture capture("lumoria.loader");
            read(window, path);
            // Copied out while the capture lives. The block then restores the previous handler, so
            // the checks below report through Qt Test again.
            messages = capture.messages();
        }
        // Reset before the first check, because a failing QCOMPARE returns at once and would leave
        // the category enabled for the rows that follow.
        QLoggingCategory::setFilterRules(QString());
        if (!enabled || warning.isEmpty()) {
            QCOMPARE(messages, QStringList());
            continue;
        }
        QCOMPARE(messages.size(), 1);
        const QString expected =
            QStringLiteral("Could not read \"") + path + QStringLiteral("\": ") + warning;
        // Only the start is compared, since some rows leave out the end of the message. The full
        // message is printed on failure.
        QVERIFY2(messages.first().startsWith(expected), qPrintable(messages.first()));
    }
}

// Widgets need a QApplication, which this macro creates before running the tests. The moc output
// is included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
