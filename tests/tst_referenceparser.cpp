// Reading typed references against the shipped text's books, without a window.

#include "bibleelement.h"
#include "referenceparser.h"
#include "scripturedocument.h"

#include <QtTest>

#include <iterator>
#include <memory>

using Status = ReferenceParser::Result::Status;
// Lets a Status travel through a QVariant, which addColumn and QFETCH in the refused cases need.
// The macro specialises a Qt template, so it has to stand at global scope and before the first use
// of the type as a column.
Q_DECLARE_METATYPE(Status)

namespace {

// Every book in order with the spellings a reader may type for it.
struct BookSpellings
{
    // The name exactly as the shipped text has it; everyBookBySpelling_data checks this.
    const char *name;
    const char *spellings; // separated by '|'
};

// The order matters: an entry's index is taken as the book's index in the loaded text. The
// spellings cover short forms, trailing dots, Roman numerals, written ordinals and names run
// together.
const BookSpellings bookSpellings[] = {
    {"Genesis", "Gen|Ge|Gn|gen."},
    {"Exodus", "Ex|Exo|Exod."},
    {"Leviticus", "Lev|Lv"},
    {"Numbers", "Num|Nm|Nb"},
    {"Deuteronomy", "Deut|Dt"},
    {"Joshua", "Josh|Jos"},
    {"Judges", "Judg|Jdg|Jg"},
    {"Ruth", "Ru|Rth"},
    {"1 Samuel", "1 Sam|1sa|I Samuel|First Samuel"},
    {"2 Samuel", "2 Sam|2sa|II Samuel"},
    {"1 Kings", "1 Kgs|1ki|I Kings"},
    {"2 Kings", "2 Kgs|2ki|II Kings"},
    {"1 Chronicles", "1 Chron|1chr|1 Ch"},
    {"2 Chronicles", "2 Chron|2chr|II Chronicles"},
    {"Ezra", "Ezr"},
    {"Nehemiah", "Neh|Ne"},
    {"Esther", "Esth|Est"},
    {"Job", "Jb"},
    {"Psalm", "Psalms|Ps|Psa|Pss|ps."},
    {"Proverbs", "Prov|Pr|Prv"},
    {"Ecclesiastes", "Eccl|Eccles|Qoh"},
    {"Song of Solomon", "Song|SoS|Song of Songs|Canticles|songofsolomon"},
    {"Isaiah", "Isa|Is"},
    {"Jeremiah", "Jer|Jr"},
    {"Lamentations", "Lam|La"},
    {"Ezekiel", "Ezek|Ezk"},
    {"Daniel", "Dan|Dn"},
    {"Hosea", "Hos|Ho"},
    {"Joel", "Jl"},
    {"Amos", "Am"},
    {"Obadiah", "Obad|Ob"},
    {"Jonah", "Jon|Jnh"},
    {"Micah", "Mic|Mc"},
    {"Nahum", "Nah|Na"},
    {"Habakkuk", "Hab|Hb"},
    {"Zephaniah", "Zeph|Zep"},
    {"Haggai", "Hag|Hg"},
    {"Zechariah", "Zech|Zec"},
    {"Malachi", "Mal|Ml"},
    {"Matthew", "Matt|Mt"},
    {"Mark", "Mk|Mrk"},
    {"Luke", "Lk|Luk"},
    {"John", "Jn|Jhn"},
    {"Acts", "Ac"},
    {"Romans", "Rom|Rm|Ro"},
    {"1 Corinthians", "1 Cor|1cor|1co|I Corinthians|I Cor."},
    {"2 Corinthians", "2 Cor|2cor|II Corinthians"},
    {"Galatians", "Gal|Ga"},
    {"Ephesians", "Eph"},
    {"Philippians", "Phil|Php"},
    {"Colossians", "Col"},
    {"1 Thessalonians", "1 Thess|1th|1 Thes"},
    {"2 Thessalonians", "2 Thess|2th"},
    {"1 Timothy", "1 Tim|1ti"},
    {"2 Timothy", "2 Tim|2ti"},
    {"Titus", "Tit"},
    {"Philemon", "Philem|Phm"},
    {"Hebrews", "Heb"},
    {"James", "Jas|Jm"},
    {"1 Peter", "1 Pet|1pe|1pt"},
    {"2 Peter", "2 Pet|2pe"},
    {"1 John", "1 Jn|1jn|I John|First John"},
    {"2 John", "2 Jn|2jn|II John"},
    {"3 John", "3 Jn|3jn|III John|Third John"},
    {"Jude", "Jd"},
    {"Revelation", "Rev|Rv|Re|Revelations"},
};

} // namespace

// The cases share one parser over the shipped text, built in initTestCase. The data functions that
// read m_Books can do so because Qt Test calls them after initTestCase, each just before its own
// case.
class TestReferenceParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyBookBySpelling_data();
    void everyBookBySpelling();
    void references_data();
    void references();
    void refused_data();
    void refused();
    void bookBounds_data();
    void bookBounds();
    void namesFromTheLoadedText();

private:
    // Turns success and failure alike into a string, so that one QCOMPARE covers both and a
    // failure prints something readable.
    QString found(const ReferenceParser::Result &p_Result) const;

    // Declared first and therefore destroyed last, after the book list and the parser built from
    // it.
    QObject m_Owner;
    QList<BibleElement *> m_Books;
    // Held by pointer because the parser takes the books when it is constructed, and they are not
    // there until initTestCase has read them.
    std::unique_ptr<ReferenceParser> m_Parser;
};

void TestReferenceParser::initTestCase()
{
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &m_Owner, m_Books));
    // Guards the lookup by index in everyBookBySpelling_data: with fewer books than table entries,
    // at() would run out of range there. The cast gives both sides the same type, as QCOMPARE
    // requires.
    QCOMPARE(m_Books.size(), int(std::size(bookSpellings)));
    m_Parser = std::make_unique<ReferenceParser>(m_Books);
}

// The verse a result points at, by its name in the document, or the status when none.
QString TestReferenceParser::found(const ReferenceParser::Result &p_Result) const
{
    // The three indexes are used only for a Found result. Any other status is given as its number,
    // the form that bookBounds_data expects.
    if (p_Result.status != ReferenceParser::Result::Found)
        return QStringLiteral("status %1").arg(p_Result.status);
    // The indexes count from 0 while the names count from 1: John 3:16 is chapter 2, verse 15
    // within its book.
    return m_Books.at(p_Result.book)
        ->elements()
        .at(p_Result.chapter)
        ->elements()
        .at(p_Result.verse)
        ->name();
}

void TestReferenceParser::everyBookBySpelling_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("spellings");
    for (const BookSpellings &book : bookSpellings) {
        const QString name = QString::fromLatin1(book.name);
        // The address of the entry less the start of the table is its index, which works only
        // because the loop takes entries by reference; a copy would have an unrelated address.
        QCOMPARE(m_Books.at(&book - bookSpellings)->name(), name);
        QStringList spellings = QString::fromLatin1(book.spellings).split(QLatin1Char('|'));
        // Adds the full name in three forms. For 1 Samuel these are "1 Samuel", "1 SAMUEL" and
        // "1samuel", so spaces inside a name turn out to be optional.
        spellings << name << name.toUpper() << name.toLower().remove(QLatin1Char(' '));
        QTest::newRow(book.name) << name << spellings;
    }
}

// Each spelling alone is the book's first verse, and with a number its chapter (or, in a book
// of one chapter, its verse), in any case and with or without a space before the number.
void TestReferenceParser::everyBookBySpelling()
{
    QFETCH(QString, book);
    QFETCH(QStringList, spellings);

    // A lone number means a chapter in most books but a verse in a book of one chapter, so the
    // expected answer for "2" depends on this: Genesis 2 is Genesis 2:1, while Jude 2 is Jude 1:2.
    const bool oneChapter = m_Books.at(m_Parser->parse(book).book)->elements().size() == 1;
    const QString second = book + (oneChapter ? QStringLiteral(" 1:2") : QStringLiteral(" 2:1"));
    for (const QString &spelling : qAsConst(spellings)) {
        // For the spelling "1 Sam" the four inputs are "1 Sam", "1 Sam 2", "1 sam2" and "1 SAM
        // 1:2". The leading 1 must stay part of the name in each, and the digit after the letters
        // must start the chapter.
        QCOMPARE(found(m_Parser->parse(spelling)), book + QStringLiteral(" 1:1"));
        QCOMPARE(found(m_Parser->parse(spelling + QStringLiteral(" 2"))), second);
        QCOMPARE(found(m_Parser->parse(spelling.toLower() + QStringLiteral("2"))), second);
        QCOMPARE(found(m_Parser->parse(spelling.toUpper() + QStringLiteral(" 1:2"))),
                 book + QStringLiteral(" 1:2"));
    }
}

void TestReferenceParser::references_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verse");

    // Among the rules these pairs fix: a missing verse means verse 1; colon, dot and space all
    // separate chapter from verse; a range gives its first verse, even if it ends in another
    // chapter. An accepted abbreviation wins over a shared beginning, so "Phil" is Philippians
    // although Philemon starts the same way, while "Phile" fits Philemon alone.
    const char *const cases[][2] = {
        {"Gen 1:1", "Genesis 1:1"},
        {"gn1:1", "Genesis 1:1"},
        {"Ex 20", "Exodus 20:1"},
        {"Ps 23", "Psalm 23:1"},
        {"Psalms 23:1", "Psalm 23:1"},
        {"Song 2:1", "Song of Solomon 2:1"},
        {"SoS 2:1", "Song of Solomon 2:1"},
        {"1 Cor 13:4", "1 Corinthians 13:4"},
        {"1cor13", "1 Corinthians 13:1"},
        {"I Corinthians 13", "1 Corinthians 13:1"},
        {"Jn 3:16", "John 3:16"},
        {"Rev 22:21", "Revelation 22:21"},
        {"Jude 3", "Jude 1:3"},
        {"Jude 1:3", "Jude 1:3"},
        {"3 John 14", "3 John 1:14"},
        {"Rom", "Romans 1:1"},
        {"Phil 4:13", "Philippians 4:13"},
        {"Phm 1", "Philemon 1:1"},
        {"Judg 6", "Judges 6:1"},
        {"Jude", "Jude 1:1"},
        {"  john  3 : 16  ", "John 3:16"},
        {"JN 3.16", "John 3:16"},
        {"1 cor. 13.4", "1 Corinthians 13:4"},
        {"Isa 53:5", "Isaiah 53:5"},
        {"Philip", "Philippians 1:1"},
        {"Phile 4", "Philemon 1:4"},
        {"Ezr 1", "Ezra 1:1"},
        {"Esther 8:9", "Esther 8:9"},
        {"John 3 16", "John 3:16"},
        {"John 3:16-18", "John 3:16"},
        {"Gen 1 - 3", "Genesis 1:1"},
        {"Rom 8:38\u20139:1", "Romans 8:38"},
    };
    // The typed text is decoded as UTF-8 because one case holds an en dash; the expected names are
    // plain ASCII. The typed text doubles as the row's name.
    for (const auto &row : cases)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromLatin1(row[1]);
}

void TestReferenceParser::references()
{
    QFETCH(QString, typed);
    QFETCH(QString, verse);

    const ReferenceParser::Result result = m_Parser->parse(typed);
    QCOMPARE(found(result), verse);
    // A message accompanies refusals only, so a found verse has to leave it empty.
    QVERIFY(result.message.isEmpty());
}

void TestReferenceParser::refused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    using R = ReferenceParser::Result;
    // Nothing but a beginning common to both books, and no accepted short form of either, so the
    // parser lists the candidates and does not choose. The message quotes the name without its
    // number.
    QTest::newRow("Ph") << "Ph 2" << R::Ambiguous
                        << "\u201cPh\u201d could be Philippians or Philemon";
    QTest::newRow("Jud") << "Jud" << R::Ambiguous << "\u201cJud\u201d could be Judges or Jude";
    // Five books begin this way: Joshua, Job, Joel, Jonah and John. The message names the first
    // three in document order and ends with an ellipsis. It quotes the letters in the case they
    // were typed.
    QTest::newRow("Jo") << "jo 3:16" << R::Ambiguous
                        << "\u201cjo\u201d could be Joshua, Job, Joel or \u2026";
    QTest::newRow("Ez") << "Ez" << R::Ambiguous << "\u201cEz\u201d could be Ezra or Ezekiel";
    // Fits the names behind their numbers, so leaving the number out is ambiguous and not an
    // unknown book.
    QTest::newRow("number left out") << "Corinthians 13" << R::Ambiguous
                                     << "\u201cCorinthians\u201d could be 1 Corinthians or "
                                        "2 Corinthians";
    QTest::newRow("unknown book") << "Hezekiah 3" << R::UnknownBook
                                  << "No book called \u201cHezekiah\u201d";
    // No book carries a 4, and the answer is the general hint, as for empty input, and not "No
    // book called".
    QTest::newRow("fourth") << "4 John 1" << R::Unreadable << "Type a reference such as John 3:16";
    QTest::newRow("empty") << "" << R::Unreadable << "Type a reference such as John 3:16";
    QTest::newRow("blank") << "   " << R::Unreadable << "Type a reference such as John 3:16";
    QTest::newRow("numbers only") << "3:16" << R::Unreadable
                                  << "Type a reference such as John 3:16";
    // A colon or dash with nothing after it makes the whole input unreadable; it is not cut back
    // to the part that could be read.
    QTest::newRow("unfinished") << "John 3:" << R::Unreadable
                                << "Type a reference such as John 3:16";
    QTest::newRow("open range") << "John 3:16-" << R::Unreadable
                                << "Type a reference such as John 3:16";
    // Zero is refused just like a number past the end, with the same message stating how many
    // there are.
    QTest::newRow("chapter 0") << "Gen 0" << R::NoSuchChapter << "Genesis has 50 chapters";
    QTest::newRow("verse 0") << "Gen 1:0" << R::NoSuchVerse << "Genesis 1 has 31 verses";
    // Twenty digits are more than a 64-bit integer holds. Such a number must still count as a
    // chapter that does not exist, neither wrapping round to a valid one nor making the input
    // unreadable.
    QTest::newRow("huge chapter") << "Gen 99999999999999999999" << R::NoSuchChapter
                                  << "Genesis has 50 chapters";
    QTest::newRow("huge verse") << "Gen 1:99999999999999999999" << R::NoSuchVerse
                                << "Genesis 1 has 31 verses";
    // With a colon the 2 is a chapter even in a book of one chapter, so the chapter is refused. In
    // the next row the lone 26 is read as a verse, and the verse is refused.
    QTest::newRow("one chapter, second")
        << "Jude 2:1" << R::NoSuchChapter << "Jude has only one chapter";
    QTest::newRow("one chapter, past end") << "Jude 26" << R::NoSuchVerse << "Jude has 25 verses";
}

void TestReferenceParser::refused()
{
    QFETCH(QString, typed);
    QFETCH(Status, status);
    QFETCH(QString, message);

    const ReferenceParser::Result result = m_Parser->parse(typed);
    QCOMPARE(result.status, status);
    // The wording is compared exactly, curly quotes included, so changing a message in the parser
    // means changing it here.
    QCOMPARE(result.message, message);
}

// The last verse of each book's last chapter is found; one verse or one chapter past it is not.
void TestReferenceParser::bookBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verse");

    // Three rows for each book. Genesis, which ends at 50:26, gives "Genesis 50:26", found under
    // that same name, then "Genesis 50:27" and "Genesis 51:1", both refused.
    for (BibleElement *book : qAsConst(m_Books)) {
        const int chapters = book->elements().size();
        const int verses = book->elements().last()->elements().size();
        const QString name = book->name();
        const QString last = QStringLiteral("%1 %2:%3").arg(name).arg(chapters).arg(verses);
        QTest::newRow(qPrintable(last)) << last << last;
        const QString pastVerse =
            QStringLiteral("%1 %2:%3").arg(name).arg(chapters).arg(verses + 1);
        // The number found() prints for NoSuchVerse, as 4 below is the one for NoSuchChapter.
        // Reordering the Status values would break these rows although the parser still worked.
        QTest::newRow(qPrintable(pastVerse)) << pastVerse << "status 5";
        const QString pastChapter = QStringLiteral("%1 %2:1").arg(name).arg(chapters + 1);
        QTest::newRow(qPrintable(pastChapter)) << pastChapter << "status 4";
    }
}

void TestReferenceParser::bookBounds()
{
    QFETCH(QString, typed);
    QFETCH(QString, verse);

    QCOMPARE(found(m_Parser->parse(typed)), verse);
}

// A text that names its books otherwise keeps the abbreviations of the names it shares and is
// read by its own names for the rest.
void TestReferenceParser::namesFromTheLoadedText()
{
    // Declared before the parser, so the elements made under it are still there when the parser is
    // destroyed.
    QObject owner;
    QList<BibleElement *> books;
    for (const char *name : {"Psalms", "Tobit", "Wisdom of Solomon"}) {
        auto *book = new BibleElement(&owner);
        book->setName(QString::fromLatin1(name));
        auto *chapter = new BibleElement(&owner);
        // The same chapter is listed twice, and below it the same verse, giving two chapters of
        // two verses from one object each. That is enough because this case checks the indexes of
        // a result and not the names of elements.
        book->elements() << chapter << chapter;
        auto *verse = new BibleElement(&owner);
        chapter->elements() << verse << verse;
        books << book;
    }
    const ReferenceParser parser(books);

    // Expected values are book, chapter and verse counted from 0: "Ps 2:2" is book 0, chapter 1,
    // verse 1, hence "0 1 1". "Ps" and "Psalm" must work although this text says Psalms, while
    // Tobit and Wisdom of Solomon, absent from the table above, are found by their own names or
    // the beginnings of them.
    const char *const cases[][2] = {
        {"Ps 2:2", "0 1 1"},
        {"Psalm 2", "0 1 0"},
        {"tob 2", "1 1 0"},
        {"Tobit", "1 0 0"},
        {"wisdomofsolomon 1:2", "2 0 1"},
        {"wis", "2 0 0"},
    };
    for (const auto &row : cases) {
        const ReferenceParser::Result result = parser.parse(QString::fromLatin1(row[0]));
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(result.book).arg(result.chapter).arg(result.verse),
                 QString::fromLatin1(row[1]));
    }
    // "Song" is an accepted short form in the shipped text, but its book is absent here. It must
    // be reported as unknown, not matched to Wisdom of Solomon or to an index this list does not
    // have.
    QCOMPARE(parser.parse(QStringLiteral("Song 1")).status, ReferenceParser::Result::UnknownBook);
}

QTEST_GUILESS_MAIN(TestReferenceParser)
#include "tst_referenceparser.moc"
