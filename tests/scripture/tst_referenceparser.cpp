// Reading typed references against the shipped text's books, without a window.

#include "bibleelement.h"
#include "referenceparser.h"
#include "scripturedocument.h"

#include <QtTest>

#include <iterator>
#include <memory>

using Status = ReferenceParser::Result::Status;
// Lets Status travel through QVariant, which addColumn<Status> and QFETCH use to carry a table's
// values. It has to stand at global scope, ahead of the first table with such a column.
Q_DECLARE_METATYPE(Status)

namespace {

// Every book in order with the spellings a reader may type for it.
struct BookSpellings
{
    // Must equal the name in the loaded text exactly, capitals and blanks included, since it is
    // compared with it and then used to build the expected verse names.
    const char *name;
    // The full name, its capitals and its blankless lower case are added later, so they need no
    // entry here. A stray bar would yield an empty spelling, which the parser answers with a
    // prompt instead of a verse.
    const char *spellings; // separated by '|'
};

// An entry's index is also its book's index in m_Books, so a new entry has to go in at its book's
// place, not at the end.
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

// Qt Test calls initTestCase() first and, if that fails, runs none of the tests. Each slot ending
// in _data then fills a table, and the slot it is named after runs once per row. The loaded books
// and the parser are shared by these tests and only read, so the order of the tests does not
// matter.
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
    void neverAWrongVerse_data();
    void neverAWrongVerse();
    void bookBounds_data();
    void bookBounds();
    // Has no table and runs once, with a parser and books of its own instead of the shared ones.
    void namesFromTheLoadedText();

private:
    // Reduces a result to one string, so that a single column can expect either a verse or a
    // failure.
    QString found(const ReferenceParser::Result &p_Result) const;

    // Passed to ScriptureDocument::parse() as the owner of the elements. It is declared first so
    // that it is destroyed last, after the parser and the list that refer to those elements.
    QObject m_Owner;
    // In document order; a result's book number is an index into this list.
    QList<BibleElement *> m_Books;
    // A pointer because the parser is built from the books, which exist only once initTestCase()
    // has read them.
    std::unique_ptr<ReferenceParser> m_Parser;
};

// The tables are built from m_Books too, so reading has to succeed before any slot ending in _data
// runs.
void TestReferenceParser::initTestCase()
{
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &m_Owner, m_Books));
    // Equal sizes keep the lookup by index in everyBookBySpelling_data() within the list. The cast
    // is there because QCOMPARE wants the same type on both sides.
    QCOMPARE(m_Books.size(), int(std::size(bookSpellings)));
    m_Parser = std::make_unique<ReferenceParser>(m_Books);
}

// The verse a result points at, by its name in the document, or the status when none.
QString TestReferenceParser::found(const ReferenceParser::Result &p_Result) const
{
    // The status is printed as its number, which is the form the table of bookBounds() expects, as
    // in "status 5". Reordering the enumerators would change these strings.
    if (p_Result.status != ReferenceParser::Result::Found)
        return QStringLiteral("status %1").arg(p_Result.status);
    // The three numbers count from zero, so chapter 3 verse 16 is looked up as 2 and 15. They are
    // used only after the check above, as at() demands an index that exists.
    return m_Books.at(p_Result.book)
        ->elements()
        .at(p_Result.chapter)
        ->elements()
        .at(p_Result.verse)
        ->name();
}

// Makes one row per book, holding all its spellings, so a failure is reported under the book's
// name.
void TestReferenceParser::everyBookBySpelling_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("spellings");
    // Taken by reference, not by copy: the subtraction below needs the address of the entry inside
    // the array to give its index.
    for (const BookSpellings &book : bookSpellings) {
        const QString name = QString::fromLatin1(book.name);
        // Catches a table out of step with the text, for instance two books swapped, which the
        // comparison of sizes alone would let through.
        QCOMPARE(m_Books.at(&book - bookSpellings)->name(), name);
        QStringList spellings = QString::fromLatin1(book.spellings).split(QLatin1Char('|'));
        // For "1 Samuel" this adds "1 Samuel", "1 SAMUEL" and "1samuel", the last showing that the
        // blank after the number may be left out.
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

    // The full name is parsed only to get the book's index; counting its chapters in the text
    // saves marking the short books in the table.
    const bool oneChapter = m_Books.at(m_Parser->parse(book).book)->elements().size() == 1;
    // What a bare 2 after the name means: "Genesis 2" is chapter 2 and opens at Genesis 2:1, while
    // "Jude 2" is a verse and opens Jude 1:2.
    const QString second = book + (oneChapter ? QStringLiteral(" 1:2") : QStringLiteral(" 2:1"));
    for (const QString &spelling : qAsConst(spellings)) {
        QCOMPARE(found(m_Parser->parse(spelling)), book + QStringLiteral(" 1:1"));
        QCOMPARE(found(m_Parser->parse(spelling + QStringLiteral(" 2"))), second);
        // With no blank, "Gen" becomes "gen2" and "ps." becomes "ps.2", so the parser has to find
        // where the name ends by the digit alone.
        QCOMPARE(found(m_Parser->parse(spelling.toLower() + QStringLiteral("2"))), second);
        // Chapter and verse are both given here, so the same expectation holds for books of one
        // chapter and for longer ones.
        QCOMPARE(found(m_Parser->parse(spelling.toUpper() + QStringLiteral(" 1:2"))),
                 book + QStringLiteral(" 1:2"));
    }
}

// Rows whose text must open a verse. The note is compared as well, so an empty one means that the
// parser must say nothing about how it read the text.
void TestReferenceParser::references_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("note"); // how it was read, where that is not plain

    // The place goes in as %1; "John 3:16" gives "John 3:16 (first of a list)".
    const QString list = QStringLiteral("%1 (first of a list)");
    // The typed name goes in as %1 and the book chosen as %2, in the same curly quotes the
    // parser's messages use.
    const QString readAs = QStringLiteral("Read \u201c%1\u201d as %2");
    // Pairs of typed text and verse that need no note. "Philip" belongs here because Philemon
    // parts from Philippians at the fifth letter, so only one book begins that way.
    const char *const plain[][2] = {
        {"Gen 1:1", "Genesis 1:1"},
        {"gn1:1", "Genesis 1:1"},
        {"Ex 20", "Exodus 20:1"},
        {"Ps 23", "Psalm 23:1"},
        {"Psalms 23:1", "Psalm 23:1"},
        {"Song 2:1", "Song of Solomon 2:1"},
        {"1 Cor 13:4", "1 Corinthians 13:4"},
        {"1cor13", "1 Corinthians 13:1"},
        {"I Corinthians 13", "1 Corinthians 13:1"},
        {"Jude 3", "Jude 1:3"},
        {"Jude 1:3", "Jude 1:3"},
        {"3 John 14", "3 John 1:14"},
        {"Philip", "Philippians 1:1"},
        {"Phile 4", "Philemon 1:4"},
        {"  john  3 : 16  ", "John 3:16"},
        {"JN 3.16", "John 3:16"},
        {"1 cor. 13.4", "1 Corinthians 13:4"},
        {"John 3 16", "John 3:16"},
        {"John 3,16", "John 3:16"},
        {"jn3v16", "John 3:16"},
        {"John ch. 3 v. 16", "John 3:16"},
        {"Psalm 119, verse 105", "Psalm 119:105"},
        // trailing text
        {"John 3:16.", "John 3:16"},
        {"(John 3:16)", "John 3:16"},
        {"\u201cJohn 3:16\u201d", "John 3:16"},
        {"John 3:16 KJV", "John 3:16"},
        {"John 3:16 (King James Version)", "John 3:16"},
        {"John 3:16 (NIV 2011)", "John 3:16"},
        {"**John 3:16** ESV\u00ae", "John 3:16"},
        {"John 3:16a", "John 3:16"},
        // ordinals and numerals
        {"1st John 1:9", "1 John 1:9"},
        {"2nd Kings 2:11", "2 Kings 2:11"},
        {"3rd John 4", "3 John 1:4"},
        {"IJohn 1:9", "1 John 1:9"},
        {"IIKings 2:11", "2 Kings 2:11"},
        {"\u2162 John 4", "3 John 1:4"},
        {"1. John 1:9", "1 John 1:9"},
        {"The First Epistle of John 4:8", "1 John 4:8"},
        // abbreviations and other names
        {"Phlm 6", "Philemon 1:6"},
        {"Jgs 6:12", "Judges 6:12"},
        {"Sg 2:16", "Song of Solomon 2:16"},
        {"Lm 3:23", "Lamentations 3:23"},
        {"Hs 11:1", "Hosea 11:1"},
        {"Qoh 12:13", "Ecclesiastes 12:13"},
        {"Qoheleth 3:1", "Ecclesiastes 3:1"},
        {"Song of Songs 2:4", "Song of Solomon 2:4"},
        {"Canticles 8:6", "Song of Solomon 8:6"},
        {"Revelation of John 1:1", "Revelation 1:1"},
        {"The Revelation 21:1", "Revelation 21:1"},
        {"Gospel of John 1:1", "John 1:1"},
        {"St John 3:16", "John 3:16"},
        {"Acts of the Apostles 1:8", "Acts 1:8"},
        // pasted from the web
        {"John \uff13\uff1a\uff11\uff16", "John 3:16"},
        {"\u200bJohn 3:16", "John 3:16"},
        {"\ufeffJohn 3:16", "John 3:16"},
        {"Jo\u00adhn 3:1\u00ad6", "John 3:16"},
        {"John\u00a03:16\u2009", "John 3:16"},
        {"\uff2a\uff4f\uff48\uff4e 3:16", "John 3:16"},
    };
    // The typed text may hold characters beyond ASCII and is decoded as UTF-8, while the verse
    // names are plain Latin letters. The typed text also serves as the row's name.
    for (const auto &row : plain)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromLatin1(row[1])
                              << QString();

    // Lists and ranges go to the first verse named, and say so: the verse, and the place named.
    const char *const first[][4] = {
        {"John 3:16, 18", "John 3:16", "John 3:16", "list"},
        {"Rom 3:23; 6:23", "Romans 3:23", "Romans 3:23", "list"},
        {"Ps 23, 24", "Psalm 23:1", "Psalm 23", "list"},
        {"John 3:16 and 17", "John 3:16", "John 3:16", "list"},
        {"Rom 8:38\u201439", "Romans 8:38", "Romans 8:38", "range"},
        {"John 3:16\u221218", "John 3:16", "John 3:16", "range"},
        {"John 3:16 to 18", "John 3:16", "John 3:16", "range"},
        {"John 3:16ff", "John 3:16", "John 3:16", "range"},
        {"Gen 1 - 3", "Genesis 1:1", "Genesis 1", "range"},
        {"Rom 8:38\u20139:1", "Romans 8:38", "Romans 8:38", "range"},
    };
    // The third string differs from the second when only a chapter was typed: "Ps 23, 24" opens
    // Psalm 23:1, but the note reads "Psalm 23 (first of a list)". The fourth is the kind, list or
    // range.
    for (const auto &row : first)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromLatin1(row[1])
                              << QStringLiteral("%1 (first of a %2)")
                                     .arg(QString::fromLatin1(row[2]), QString::fromLatin1(row[3]));

    // A name several books share, settled by numbers that only one of them has.
    QTest::newRow("Ez 37") << "Ez 37"
                           << "Ezekiel 37:1" << readAs.arg("Ez", "Ezekiel");
    // Philemon has a single chapter, so 4:13 can only be Philippians. Without the verse, "Ph 4"
    // could also be verse 4 of Philemon, and neverAWrongVerse() expects that to be refused.
    QTest::newRow("Ph 4:13") << "Ph 4:13"
                             << "Philippians 4:13" << readAs.arg("Ph", "Philippians");
    // Judges has 21 chapters and Jude 25 verses, so 25 fits Jude alone. A number up to 21 would
    // fit both.
    QTest::newRow("Jud 25") << "Jud 25"
                            << "Jude 1:25" << readAs.arg("Jud", "Jude");
    // 2 Corinthians ends at chapter 13, so chapter 16 leaves only the first letter. "Corinthians
    // 13" fits both and is among the refused rows.
    QTest::newRow("Corinthians 16:13")
        << "Corinthians 16:13"
        << "1 Corinthians 16:13" << readAs.arg("Corinthians", "1 Corinthians");

    // Misspellings close to one book only.
    const char *const misspelt[][3] = {
        {"Phillipians 4:13", "Philippians 4:13", "Philippians"},
        {"Galations 5:22", "Galatians 5:22", "Galatians"},
        {"Mathew 5:3", "Matthew 5:3", "Matthew"},
        {"Isiah 53:5", "Isaiah 53:5", "Isaiah"},
        {"Duet 6:5", "Deuteronomy 6:5", "Deuteronomy"},
        {"Ecclesiates 3:1", "Ecclesiastes 3:1", "Ecclesiastes"},
        {"Habbakuk 2:4", "Habakkuk 2:4", "Habakkuk"},
        {"1 Corinthans 10:13", "1 Corinthians 10:13", "1 Corinthians"},
    };
    // A corrected name must be announced, so the reader can see which book the slip was taken for.
    for (const auto &row : misspelt) {
        const QString typed = QString::fromLatin1(row[0]);
        // Cutting at the last blank leaves the name as typed: "1 Corinthans 10:13" gives "1
        // Corinthans". The numbers in these rows must therefore hold no blank.
        QTest::newRow(row[0]) << typed << QString::fromLatin1(row[1])
                              << readAs.arg(typed.left(typed.lastIndexOf(QLatin1Char(' '))),
                                            QString::fromLatin1(row[2]));
    }
    // Two notes at once are joined by a semicolon, the correction first and the list second, and
    // the list's place carries the corrected name.
    QTest::newRow("misspelt, in a list")
        << "Galations 5:22, 23"
        << "Galatians 5:22"
        << readAs.arg("Galations", "Galatians") + "; " + list.arg("Galatians 5:22");

    // Pasted blanks cost nothing, wherever they are.
    const QString blanks(500, QLatin1Char(' '));
    // Leading, inner and trailing blanks are stretched to 500 each and must leave the reading as
    // it is with one, with no note.
    QTest::newRow("blanks around")
        << blanks + "John" + blanks + "3:16" + blanks << "John 3:16" << QString();
    // Blanks between the words of a name must not split it: cut short after the first word, the
    // rest would be left over as unreadable text.
    QTest::newRow("blanks inside a name")
        << "Song" + blanks + "of" + blanks + "Solomon" + blanks + "2:1" + blanks
        << "Song of Solomon 2:1" << QString();
    // The text ends in a semicolon with nothing after it, which a list allows, unlike the open
    // range "John 3:16-". However many places follow, the note names only the first.
    QTest::newRow("a long list") << "John 3:16; " + QString("Rom 1:1; ").repeated(100)
                                 << "John 3:16" << list.arg("John 3:16");
}

// The verse is compared before the note, so a row that is refused by mistake shows its status
// number first.
void TestReferenceParser::references()
{
    QFETCH(QString, typed);
    QFETCH(QString, verse);
    QFETCH(QString, note);

    const ReferenceParser::Result result = m_Parser->parse(typed);
    QCOMPARE(found(result), verse);
    QCOMPARE(result.message, note);
}

// Rows that must be refused with exactly this status and this wording. The message is what the
// reader sees, so a change to its text in the parser has to be made here too.
void TestReferenceParser::refused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    using R = ReferenceParser::Result;
    // The prompt for input that holds nothing to read, shared by the empty, blank and invisible
    // rows.
    const QString type = QStringLiteral("Type a reference such as John 3:16");
    // Chapter 2 of Philippians and verse 2 of Philemon both exist, so the number settles nothing.
    QTest::newRow("Ph") << "Ph 2" << R::Ambiguous
                        << "\u201cPh\u201d could be Philippians or Philemon";
    // With no number at all there is nothing to choose by, even though "Jud 25" finds its verse.
    QTest::newRow("Jud") << "Jud" << R::Ambiguous << "\u201cJud\u201d could be Judges or Jude";
    // The likeliest first, and all five named.
    QTest::newRow("Jo") << "jo 3:16" << R::Ambiguous
                        << "\u201cjo\u201d could be John, Job, Jonah, Joshua or Joel";
    // Ezra and Ezekiel both have a chapter 1; Ezra has 10 chapters, which is why "Ez 37" can be
    // settled and this cannot.
    QTest::newRow("Ez, both have chapter 1")
        << "Ez 1" << R::Ambiguous << "\u201cEz\u201d could be Ezekiel or Ezra";
    // Both letters reach chapter 13, so the missing number has to be asked for.
    QTest::newRow("number left out") << "Corinthians 13" << R::Ambiguous
                                     << "\u201cCorinthians\u201d could be 1 Corinthians or "
                                        "2 Corinthians";
    // 1 and 2 Samuel are also 1 and 2 Kingdoms, and Revelation the Apocalypse; neither typed.
    QTest::newRow("start of a name")
        << "Kin 2" << R::Ambiguous << "\u201cKin\u201d could be 1 Kings or 2 Kings";
    // A single letter gets a request for more with two examples, not a full list of books that
    // start with it.
    QTest::newRow("one letter") << "a 1" << R::Ambiguous
                                << "\u201ca\u201d is too short; type more of the name, such as "
                                   "Acts or Amos";
    // Several names are about equally near, so they are offered as a question and none is opened.
    QTest::newRow("unknown book") << "Hezekiah 3" << R::UnknownBook
                                  << "No book called \u201cHezekiah\u201d; did you mean "
                                     "Jeremiah, Ezekiel or Nehemiah?";
    // Nothing resembles the name, so the message ends without a question.
    QTest::newRow("nothing near") << "Stra\u00dfe 1" << R::UnknownBook
                                  << "No book called \u201cStra\u00dfe\u201d";
    // Swapped letters alone do not earn a correction: "Duet" is near one book and is read as it,
    // while "Jonh" is near several and only gets suggestions.
    QTest::newRow("misspelt, two near") << "Jonh 3:16" << R::UnknownBook
                                        << "No book called \u201cJonh\u201d; did you mean John, "
                                           "Jonah or Joshua?";
    // The number belongs to the name. Dropping it would open the Gospel of John, a book the reader
    // did not type.
    QTest::newRow("fourth") << "4 John 1" << R::UnknownBook << "No book called \u201c4 John\u201d";
    QTest::newRow("empty") << "" << R::Unreadable << type;
    QTest::newRow("blank") << "   " << R::Unreadable << type;
    // A zero-width space and a soft hyphen are ignored inside a reference, so on their own they
    // leave nothing and count as empty.
    QTest::newRow("invisible") << "\u200b\u00ad" << R::Unreadable << type;
    QTest::newRow("numbers only") << "3:16" << R::Unreadable
                                  << "Type the book\u2019s name too, such as John 3:16";
    // The verse is not filled in after a colon, though "John 3" without one opens the chapter's
    // first verse.
    QTest::newRow("unfinished") << "John 3:" << R::Unreadable
                                << "Type the verse after \u201cJohn 3:\u201d";
    QTest::newRow("open range") << "John 3:16-" << R::Unreadable
                                << "Type where the range ends after \u201cJohn 3:16-\u201d";
    // Some text after the verse is accepted, such as the name of a translation in "John 3:16 KJV";
    // other words are quoted back instead of being dropped.
    QTest::newRow("words after") << "John 3:16 is my favourite" << R::Unreadable
                                 << "Cannot read \u201cis my favourite\u201d after \u201cJohn "
                                    "3:16\u201d";
    // The correction is still told when the reference fails, here ahead of the error and joined to
    // it by a colon, so the reader knows which book has 6 chapters.
    QTest::newRow("misspelt, past the end") << "Galations 7" << R::NoSuchChapter
                                            << "Read \u201cGalations\u201d as Galatians: "
                                               "Galatians has 6 chapters";
    // Chapters count from 1 for the reader but from 0 in the result, so an unchecked 0 would turn
    // into index -1.
    QTest::newRow("chapter 0") << "Gen 0" << R::NoSuchChapter << "Genesis has 50 chapters";
    QTest::newRow("verse 0") << "Gen 1:0" << R::NoSuchVerse << "Genesis 1 has 31 verses";
    // Twenty nines exceed even an unsigned 64-bit number. An overflow must count as past the end
    // and never wrap round to a chapter that exists.
    QTest::newRow("huge chapter") << "Gen 99999999999999999999" << R::NoSuchChapter
                                  << "Genesis has 50 chapters";
    QTest::newRow("huge verse") << "Gen 1:99999999999999999999" << R::NoSuchVerse
                                << "Genesis 1 has 31 verses";
    // The colon makes the 2 a chapter even in a book of one chapter, where "Jude 2" would be a
    // verse.
    QTest::newRow("one chapter, second")
        << "Jude 2:1" << R::NoSuchChapter << "Jude has only one chapter";
    // Without a colon 26 is read as a verse, one past the last, so the status concerns the verse
    // and not the chapter.
    QTest::newRow("one chapter, past end") << "Jude 26" << R::NoSuchVerse << "Jude has 25 verses";
    // A long paste is quoted in part only, so that the message fits under the field.
    QTest::newRow("pasted page") << QString("Lorem ipsum dolor ").repeated(600) << R::UnknownBook
                                 << "No book called \u201cLorem ipsum dolor Lorem\u2026\u201d";
    // The same shortening applies to text left over after a readable reference, and the reference
    // itself is still quoted whole.
    QTest::newRow("pasted after") << "John 3:16 " + QString(10000, QLatin1Char('x'))
                                  << R::Unreadable
                                  << "Cannot read \u201cxxxxxxxxxxxxxxxxxxxxxxx\u2026\u201d after "
                                     "\u201cJohn 3:16\u201d";
}

void TestReferenceParser::refused()
{
    QFETCH(QString, typed);
    QFETCH(Status, status);
    QFETCH(QString, message);

    const ReferenceParser::Result result = m_Parser->parse(typed);
    QCOMPARE(result.status, status);
    QCOMPARE(result.message, message);
}

// What must never open a verse: numbers past an end, names that fit several books when the
// numbers fit more than one of them, slips that could mean more than one thing.
void TestReferenceParser::neverAWrongVerse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Status>("status");

    using R = ReferenceParser::Result;
    // The last psalm is 150, so the first number past it must not be drawn back to the end.
    QTest::newRow("Ps 151") << "Ps 151" << R::NoSuchChapter;
    QTest::newRow("Psalm 151:1") << "Psalm 151:1" << R::NoSuchChapter;
    QTest::newRow("John 3:99") << "John 3:99" << R::NoSuchVerse;
    QTest::newRow("Rev 22:22") << "Rev 22:22" << R::NoSuchVerse;
    QTest::newRow("Jude 3:1") << "Jude 3:1" << R::NoSuchChapter;
    QTest::newRow("Straße 1") << "Stra\u00dfe 1" << R::UnknownBook;
    QTest::newRow("Ez 1") << "Ez 1" << R::Ambiguous;
    // Philippians 4 and Philemon 1:4 both exist.
    QTest::newRow("Ph 4, either book") << "Ph 4" << R::Ambiguous;
    QTest::newRow("Jud 5, either book") << "Jud 5" << R::Ambiguous;
    // Philippians has 4 chapters and Philemon 1. With no book settled, the answer stays a question
    // about the name and not a missing chapter.
    QTest::newRow("Ph 5:1, neither book") << "Ph 5:1" << R::Ambiguous;
    // Both letters to Timothy have a verse 3:16, so chapter and verse together still do not
    // decide.
    QTest::newRow("Timothy 3:16") << "Timothy 3:16" << R::Ambiguous;
    // One letter away from Zephaniah and one from Zechariah, so correcting it would be a guess.
    QTest::newRow("Zephariah") << "Zephariah 1:1" << R::UnknownBook;
    // A semicolon parts the places of a list, so this may mean chapters 3 and 16 or be a slip for
    // a colon.
    QTest::newRow("John 3;16") << "John 3;16" << R::Unreadable;
    // Two bare numbers are chapter and verse, as in "John 3 16"; a third has no clear part to
    // play.
    QTest::newRow("John 3 16 17") << "John 3 16 17" << R::Unreadable;
    QTest::newRow("John 3:16-") << "John 3:16-" << R::Unreadable;
    // The status expected is that of a verse past the end, not of John 3:16 with the raised digit
    // dropped.
    QTest::newRow("superscript") << "John 3:16\u00b9" << R::NoSuchVerse;
    QTest::newRow("John 3\u00b716") << "John 3\u00b716" << R::Unreadable;
}

void TestReferenceParser::neverAWrongVerse()
{
    QFETCH(QString, typed);
    QFETCH(Status, status);

    const ReferenceParser::Result result = m_Parser->parse(typed);
    QCOMPARE(result.status, status);
    // The wording is left open here; it is enough that the reader is told something.
    QVERIFY(!result.message.isEmpty());
}

// The last verse of each book's last chapter is found; one verse or one chapter past it is not.
void TestReferenceParser::bookBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verse");

    // Three rows per book, taken from the text itself: for Jude these are 1:25, which is found,
    // then 1:26 and 2:1, which are not.
    for (BibleElement *book : qAsConst(m_Books)) {
        const int chapters = book->elements().size();
        const int verses = book->elements().last()->elements().size();
        const QString name = book->name();
        const QString last = QStringLiteral("%1 %2:%3").arg(name).arg(chapters).arg(verses);
        QTest::newRow(qPrintable(last)) << last << last;
        const QString pastVerse =
            QStringLiteral("%1 %2:%3").arg(name).arg(chapters).arg(verses + 1);
        // The number found() prints for NoSuchVerse; the chapter row below expects the one for
        // NoSuchChapter.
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
    // Owns the elements made below and outlives the parser, which is declared after it and so
    // destroyed first.
    QObject owner;
    QList<BibleElement *> books;
    for (const char *name : {"Psalms", "Tobit", "Wisdom of Solomon"}) {
        auto *book = new BibleElement(&owner);
        book->setName(QString::fromLatin1(name));
        auto *chapter = new BibleElement(&owner);
        // The same chapter is listed twice, and the same verse twice within it. Two of each are
        // enough to tell index 0 from index 1, and nothing here looks at their contents.
        book->elements() << chapter << chapter;
        auto *verse = new BibleElement(&owner);
        chapter->elements() << verse << verse;
        books << book;
    }
    const ReferenceParser parser(books);

    // Expected are the indexes of book, chapter and verse from zero, so "Ps 2:2" gives "0 1 1".
    // The elements below the books have no names, so found() could not tell them apart.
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
    // The text has no Song of Solomon, so its short form must not be known either, nor lead to
    // Wisdom of Solomon.
    QCOMPARE(parser.parse(QStringLiteral("Song 1")).status, ReferenceParser::Result::UnknownBook);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReferenceParser)
#include "tst_referenceparser.moc"
