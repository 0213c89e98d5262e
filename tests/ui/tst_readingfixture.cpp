/*
 * Drives a shown MainWindow on small Bible texts held here as strings, with clicks on its book
 * list, contents tree and arrows, then checks the tree, the current row and the two labels. open()
 * comes first in each case: it builds the window from one text and points m_View at its widgets,
 * which the other helpers read. singleBook has no neighbouring book to step into, while
 * hollowParts sets an empty book and an empty chapter among filled ones.
 */
#include "datafixture.h"
#include "mainwindow.h"
#include "readerwidgets.h"
#include "scripturedocument.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Reading order is 1:1, 1:2, 2:1, so from the first verse two steps of Next reach the end.
const QByteArray singleBook = R"(<?xml version="1.0"?>
<BIBLE NAME="Fixture">
    <BOOK NAME="Alpha">
        <CHAPTER NUMBER="1">
            <VERSE NUMBER="1" TEXT="First of alpha."/>
            <VERSE NUMBER="2" TEXT="Second of alpha."/>
        </CHAPTER>
        <CHAPTER NUMBER="2">
            <VERSE NUMBER="1" TEXT="Last of alpha."/>
        </CHAPTER>
    </BOOK>
</BIBLE>
)";

// A book without chapters between two others, and a chapter without verses.
const QByteArray hollowParts = R"(<?xml version="1.0"?>
<BIBLE NAME="Fixture">
    <BOOK NAME="Alpha">
        <CHAPTER NUMBER="1">
            <VERSE NUMBER="1" TEXT="First of alpha."/>
            <VERSE NUMBER="2" TEXT="Last of alpha."/>
        </CHAPTER>
    </BOOK>
    <BOOK NAME="Hollow">
    </BOOK>
    <BOOK NAME="Beta">
        <CHAPTER NUMBER="1">
            <VERSE NUMBER="1" TEXT="First of beta."/>
        </CHAPTER>
        <CHAPTER NUMBER="2">
        </CHAPTER>
        <CHAPTER NUMBER="3">
            <VERSE NUMBER="1" TEXT="Last of beta."/>
        </CHAPTER>
    </BOOK>
</BIBLE>
)";

} // namespace

// Reading small data sets of its own making: the edges that the shipped text never reaches.
class TestReadingFixture : public QObject
{
    Q_OBJECT

private slots:
    void singleBookStepsPastEnds();
    void bookWithoutChapters();
    void chapterWithoutVerses();
    void rowOutsideBooks_data();
    void rowOutsideBooks();

private:
    bool open(const QByteArray &p_Document);
    bool clickItem(const QString &p_Name);
    QList<QTreeWidgetItem *> topLevelItems() const;
    bool showsNothing() const;

    // Replaced by each open(); the widgets m_View points to belong to it.
    std::unique_ptr<MainWindow> m_Window;
    ReaderWidgets m_View;
};

// A shown window reading only p_Document.
bool TestReadingFixture::open(const QByteArray &p_Document)
{
    // The window of an earlier case or row goes first; m_View is stale from here until it is taken
    // anew below.
    m_Window.reset();
    // Has to stand before the window is made. It is a local, so the cases run after it has gone.
    DataFixture data({QStringLiteral("fixture.dat")}, DataFixture::packed(p_Document));
    if (!data.isValid())
        return false;
    m_Window = std::make_unique<MainWindow>();
    m_View = ReaderWidgets(m_Window.get());
    m_Window->show();
    return QTest::qWaitForWindowExposed(m_Window.get());
}

// The member hides the free function of the same name, hence the :: in the call below.
bool TestReadingFixture::clickItem(const QString &p_Name)
{
    // Verses sit below the chapter items, so the search has to be recursive. On an empty list
    // value(0) gives a null pointer.
    QTreeWidgetItem *item =
        m_View.contents->findItems(p_Name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!item)
        return false;
    ::clickItem(m_View.contents, item);
    return m_View.contents->currentItem() == item;
}

// Returns the item pointers, not their names, so two lists compare equal only while the same items
// stand in the tree.
QList<QTreeWidgetItem *> TestReadingFixture::topLevelItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < m_View.contents->topLevelItemCount(); ++i)
        items << m_View.contents->topLevelItem(i);
    return items;
}

// The tree may still hold chapters: only a current item or text in either label counts as
// something shown.
bool TestReadingFixture::showsNothing() const
{
    return !m_View.contents->currentItem() && m_View.name->text().isEmpty() &&
           m_View.text->text().isEmpty();
}

// With one book the row cannot change, so stepping past either end leaves everything as it is,
// and Prev's request for the last verse must not linger for a later fill.
void TestReadingFixture::singleBookStepsPastEnds()
{
    QVERIFY(open(singleBook));
    QCOMPARE(m_View.bookBox->count(), 1);
    QCOMPARE(m_View.name->text(), QStringLiteral("Alpha 1:1"));
    const QList<QTreeWidgetItem *> items = topLevelItems();

    m_View.prev->click();
    QCOMPARE(m_View.bookBox->currentRow(), 0);
    QCOMPARE(topLevelItems(), items);
    QCOMPARE(m_View.name->text(), QStringLiteral("Alpha 1:1"));
    QCOMPARE(m_View.text->text(), QStringLiteral("First of alpha."));

    // From 1:1 two clicks reach 2:1, the last verse; the other two must not move.
    for (const char *expected : {"Alpha 1:2", "Alpha 2:1", "Alpha 2:1", "Alpha 2:1"}) {
        m_View.next->click();
        QCOMPARE(m_View.name->text(), QString::fromLatin1(expected));
    }
    QCOMPARE(topLevelItems(), items);
    QCOMPARE(m_View.text->text(), QStringLiteral("Last of alpha."));
    // The way back from 2:1 takes two clicks, and the third stays at 1:1.
    for (const char *expected : {"Alpha 1:2", "Alpha 1:1", "Alpha 1:1"}) {
        m_View.prev->click();
        QCOMPARE(m_View.name->text(), QString::fromLatin1(expected));
    }

    // A fill after all that opens the book at its first verse again.
    QVERIFY(QMetaObject::invokeMethod(m_Window.get(), "fillBookContent", Q_ARG(int, 0)));
    // A request for the last verse left over from Prev would show Alpha 2:1 here.
    QCOMPARE(m_View.name->text(), QStringLiteral("Alpha 1:1"));
}

// The rows are Alpha 0, Hollow 1 and Beta 2. Once Hollow is shown no verse is current, so neither
// arrow leads out of it, only a click on another row.
void TestReadingFixture::bookWithoutChapters()
{
    QVERIFY(open(hollowParts));
    QCOMPARE(m_View.bookBox->count(), 3);

    // Picked by the reader.
    clickRow(m_View.bookBox, 1);
    QCOMPARE(m_View.bookBox->currentRow(), 1);
    QCOMPARE(m_View.contents->topLevelItemCount(), 0);
    QVERIFY(showsNothing());
    m_View.next->click();
    m_View.prev->click();
    QCOMPARE(m_View.bookBox->currentRow(), 1);
    QVERIFY(showsNothing());

    // Reached by Next from the book before.
    clickRow(m_View.bookBox, 0);
    // The last verse of Alpha, so that the next step has to leave the book.
    QVERIFY(clickItem(QStringLiteral("Alpha 1:2")));
    m_View.next->click();
    QCOMPARE(m_View.bookBox->currentRow(), 1);
    QCOMPARE(m_View.contents->topLevelItemCount(), 0);
    QVERIFY(showsNothing());

    // Reached by Prev from the book after: the request for a last verse finds no fill to take
    // it, and the reader's next book opens at its first verse.
    clickRow(m_View.bookBox, 2);
    QCOMPARE(m_View.name->text(), QStringLiteral("Beta 1:1"));
    m_View.prev->click();
    QCOMPARE(m_View.bookBox->currentRow(), 1);
    QVERIFY(showsNothing());
    clickRow(m_View.bookBox, 0);
    // With the request still pending this would be Alpha 1:2.
    QCOMPARE(m_View.name->text(), QStringLiteral("Alpha 1:1"));
}

// The arrows do not skip an empty chapter: Next from Beta 1:1 and Prev from Beta 3:1 both end with
// nothing shown.
void TestReadingFixture::chapterWithoutVerses()
{
    QVERIFY(open(hollowParts));
    clickRow(m_View.bookBox, 2);
    QCOMPARE(m_View.contents->topLevelItemCount(), 3);
    QCOMPARE(m_View.name->text(), QStringLiteral("Beta 1:1"));

    m_View.next->click();
    QVERIFY(showsNothing());
    // From the blank state neither arrow finds a verse to step from, and the book stays the same.
    m_View.next->click();
    m_View.prev->click();
    QVERIFY(showsNothing());
    QCOMPARE(m_View.bookBox->currentRow(), 2);

    QVERIFY(clickItem(QStringLiteral("Beta 3:1")));
    QCOMPARE(m_View.text->text(), QStringLiteral("Last of beta."));
    m_View.prev->click();
    QVERIFY(showsNothing());
}

void TestReadingFixture::rowOutsideBooks_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("no row") << -1;
    // hollowParts has rows 0 to 2, so 3 is the first one past the end.
    QTest::newRow("past the last row") << 3;
    QTest::newRow("far past") << 1000;
}

// Calls the slot by name, since a click on the list cannot deliver such rows. Each must empty the
// tree and the labels.
void TestReadingFixture::rowOutsideBooks()
{
    QFETCH(int, row);
    QVERIFY(open(hollowParts));
    QVERIFY(QMetaObject::invokeMethod(m_Window.get(), "fillBookContent", Q_ARG(int, row)));
    QCOMPARE(m_View.contents->topLevelItemCount(), 0);
    QVERIFY(showsNothing());
    // A bad row leaves the window usable: the next click fills the tree as usual.
    clickRow(m_View.bookBox, 2);
    QCOMPARE(m_View.name->text(), QStringLiteral("Beta 1:1"));
}

QTEST_MAIN(TestReadingFixture)
#include "tst_readingfixture.moc"
