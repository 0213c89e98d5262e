// Every verse of the shipped text by its ordinal, and back; stepping with its wraps; and the
// index built on data with empty books and chapters, which the shipped text never has.

#include "bibleelement.h"
#include "referenceparser.h"
#include "scripturedocument.h"
#include "scriptureindex.h"

#include <QtTest>

// Checks the index against the element tree it was built from. Qt Test runs initTestCase first and
// skips the other slots when it fails, so those that use m_Index can count on a filled one.
// hollowParts and elementsOutOfAddressOrder build small trees under a local owner and leave the
// shared members alone.
class TestScriptureIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyVerseRoundTrips();
    void referencesAnswerTheirOrdinal();
    void stepsWrapAtBothEnds_data();
    void stepsWrapAtBothEnds();
    void hollowParts_data();
    void hollowParts();
    void elementsOutOfAddressOrder();
    void outsideTheText();

private:
    // Handed to the parser as owner of the elements. It is declared first and so destroyed last,
    // after the list and the index that refer to them.
    QObject m_Owner;
    QList<BibleElement *> m_Books;
    ScriptureIndex m_Index;
};

void TestScriptureIndex::initTestCase()
{
    // QVERIFY returns on failure, so no index is built from a text that did not parse.
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &m_Owner, m_Books));
    m_Index = ScriptureIndex(m_Books);
}

// Ordinal → element → ordinal, and ordinal → place → ordinal, in document order.
void TestScriptureIndex::everyVerseRoundTrips()
{
    int ordinal = 0;
    // Mismatches are counted and compared once after the loops, instead of one QCOMPARE for each
    // verse.
    int wrong = 0;
    QStringList texts;
    for (int b = 0; b < m_Books.size(); ++b) {
        const QList<BibleElement *> &chapters = m_Books.at(b)->elements();
        for (int c = 0; c < chapters.size(); ++c) {
            const QList<BibleElement *> &verses = chapters.at(c)->elements();
            // The ordinal runs on across chapters and books while v starts again at 0 in each
            // chapter.
            for (int v = 0; v < verses.size(); ++v, ++ordinal) {
                const ScriptureIndex::Place place = m_Index.placeOf(ordinal);
                // The whole condition adds 0 or 1, so a verse counts once however many of its
                // checks fail.
                wrong += m_Index.verse(ordinal) != verses.at(v) ||
                         m_Index.ordinalOf(verses.at(v)) != ordinal || place.book != b ||
                         place.chapter != c || place.verse != v ||
                         m_Index.ordinalAt(b, c, v) != ordinal;
                texts << verses.at(v)->text(0);
            }
        }
    }
    QCOMPARE(wrong, 0);
    // The ordinal now equals the number of verses visited, so an index holding extra verses fails
    // here.
    QCOMPARE(m_Index.verseCount(), ordinal);
    QCOMPARE(m_Index.texts(), texts);
    QCOMPARE(m_Index.bookCount(), m_Books.size());
    // Book positions count from 0, so John, the 43rd book, is 42.
    QCOMPARE(m_Index.bookNames().value(42), QStringLiteral("John"));
    QCOMPARE(m_Index.verseCounts(42).size(), 21);
    // Chapters count from 0 too: position 2 is John 3, with 36 verses.
    QCOMPARE(m_Index.verseCounts(42).at(2), 36);
}

// Each verse's own reference reads back as its ordinal.
void TestScriptureIndex::referencesAnswerTheirOrdinal()
{
    const ReferenceParser parser(m_Index);
    int wrong = 0;
    for (int ordinal = 0; ordinal < m_Index.verseCount(); ++ordinal)
        wrong += parser.parse(m_Index.verse(ordinal)->name()).ordinal != ordinal;
    QCOMPARE(wrong, 0);
}

void TestScriptureIndex::stepsWrapAtBothEnds_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("to");

    // The table holds no verse count; stepsWrapAtBothEnds turns a negative number into
    // verseCount() - 1.
    const int last = -1; // the last verse of the text
    QTest::newRow("next") << 0 << 1 << 1;
    QTest::newRow("previous") << 1 << -1 << 0;
    QTest::newRow("next past the last verse") << last << 1 << 0;
    QTest::newRow("previous before the first verse") << 0 << -1 << last;
}

void TestScriptureIndex::stepsWrapAtBothEnds()
{
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(int, to);
    const int last = m_Index.verseCount() - 1;
    from = from < 0 ? last : from;
    to = to < 0 ? last : to;
    QCOMPARE(m_Index.stepped(from, direction), to);
    // The shipped text has no empty parts, so each of these steps adjoins, the two wraps included.
    QVERIFY(m_Index.adjoins(from, to, direction));
}

void TestScriptureIndex::hollowParts_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("adjoins");

    // Alpha 1:1 1:2 | Hollow (no chapters) | Beta 1:1, 2 (no verses), 3:1 | Gamma 1:1
    QTest::newRow("within a chapter") << 0 << 1 << true;
    // Ordinals count verses only: 0 and 1 are in Alpha, 2 is Beta 1:1, 3 is Beta 3:1 and 4 is
    // Gamma 1:1. Verses 1 and 2 are consecutive, yet Hollow lies between them.
    QTest::newRow("over an empty book") << 1 << 1 << false;
    QTest::newRow("back over an empty book") << 2 << -1 << false;
    QTest::newRow("over an empty chapter") << 2 << 1 << false;
    QTest::newRow("into the next book") << 3 << 1 << true;
    // From 4 the step leads to 0; neither the last nor the first book is empty, so nothing is
    // skipped.
    QTest::newRow("wrapping past the last book") << 4 << 1 << true;
    QTest::newRow("wrapping before the first book") << 0 << -1 << true;
}

// Stepping over an empty book or chapter skips a place the reader could stand on.
void TestScriptureIndex::hollowParts()
{
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(bool, adjoins);

    QObject owner;
    auto element = [&owner](const QString &p_Name, QList<BibleElement *> p_Children) {
        auto *made = new BibleElement(&owner);
        made->setName(p_Name);
        made->addText(p_Name);
        made->elements() = p_Children;
        return made;
    };
    // With p_Verses 0 the loop adds nothing, which is how the empty chapter Beta 2 is made.
    auto chapter = [&](const QString &p_Name, int p_Verses) {
        QList<BibleElement *> verses;
        for (int v = 1; v <= p_Verses; ++v)
            verses << element(QStringLiteral("%1:%2").arg(p_Name).arg(v), {});
        return element(p_Name, verses);
    };
    const QList<BibleElement *> books = {
        element(QStringLiteral("Alpha"), {chapter(QStringLiteral("Alpha 1"), 2)}),
        element(QStringLiteral("Hollow"), {}),
        element(QStringLiteral("Beta"),
                {chapter(QStringLiteral("Beta 1"), 1), chapter(QStringLiteral("Beta 2"), 0),
                 chapter(QStringLiteral("Beta 3"), 1)}),
        element(QStringLiteral("Gamma"), {chapter(QStringLiteral("Gamma 1"), 1)})};
    const ScriptureIndex index(books);
    QCOMPARE(index.verseCount(), 5);
    // Book 2, chapter 2 is Beta 3; the three verses before it take ordinals 0 to 2.
    QCOMPARE(index.ordinalAt(2, 2, 0), 3);
    // Beta 2 exists but has no verse 0, so the place has no ordinal.
    QCOMPARE(index.ordinalAt(2, 1, 0), -1);
    QCOMPARE(index.adjoins(from, index.stepped(from, direction), direction), adjoins);
}

// Elements made in another order than the text's, as another loader might make them.
void TestScriptureIndex::elementsOutOfAddressOrder()
{
    QObject owner;
    QList<BibleElement *> verses;
    // Prepending puts the verse made last at the front, so creation order runs against text order.
    for (int i = 0; i < 50; ++i)
        verses.prepend(new BibleElement(&owner));
    auto *chapter = new BibleElement(&owner);
    chapter->elements() = verses.mid(0, 20);
    auto *later = new BibleElement(&owner);
    later->elements() = verses.mid(20);
    auto *book = new BibleElement(&owner);
    // The chapter made second comes first: its 30 verses take ordinals 0 to 29, and the other 20
    // take 30 to 49.
    book->elements() = {later, chapter};
    const ScriptureIndex index({book});
    QCOMPARE(index.verseCount(), 50);
    int wrong = 0;
    for (int ordinal = 0; ordinal < 50; ++ordinal)
        wrong += index.ordinalOf(index.verse(ordinal)) != ordinal;
    QCOMPARE(wrong, 0);
    // Only verses have ordinals; a chapter of the same tree answers -1.
    QCOMPARE(index.ordinalOf(chapter), -1);
    QCOMPARE(index.placeOf(30).chapter, 1);
    QCOMPARE(index.chapter(0, 1), chapter);
}

void TestScriptureIndex::outsideTheText()
{
    QCOMPARE(m_Index.verse(-1), nullptr);
    QCOMPARE(m_Index.verse(m_Index.verseCount()), nullptr);
    QCOMPARE(m_Index.placeOf(m_Index.verseCount()).book, -1);
    QCOMPARE(m_Index.ordinalOf(m_Books.first()), -1);
    QCOMPARE(m_Index.ordinalOf(nullptr), -1);
    // Genesis 1 has 31 verses at positions 0 to 30, so 31 is the first one past its end.
    QCOMPARE(m_Index.ordinalAt(0, 0, 31), -1);
    QCOMPARE(m_Index.ordinalAt(m_Books.size(), 0, 0), -1);
    // An index without verses has nowhere to wrap to, so the step gives -1 rather than an ordinal.
    QCOMPARE(ScriptureIndex().stepped(0, 1), -1);
}

QTEST_MAIN(TestScriptureIndex)
#include "tst_scriptureindex.moc"
