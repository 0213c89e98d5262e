/*
 * Feeds hand-written books to a real main window and checks which verse, if any, it shows as it is
 * clicked through. Each test starts with open, which packs one of the XML texts into a data
 * fixture, builds the window and looks up its widgets. The test then presses Prev and Next, clicks
 * rows and items, or invokes the window's fillBookContent slot, and reads the labels, tree and
 * list back. The widget pointers belong to the window of the latest open.
 */
#include "datafixture.h"
#include "mainwindow.h"
#include "scripturedocument.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Three verses over two chapters: the step from 1:2 to 2:1 crosses a chapter, and 2:1 is the end
// of the last book.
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
    void clickRow(int p_Row);
    bool clickItem(const QString &p_Name);
    QList<QTreeWidgetItem *> topLevelItems() const;
    bool showsNothing() const;

    // Owns the widgets that the pointers below refer to, so replacing it leaves them dangling
    // until open looks them up again.
    std::unique_ptr<MainWindow> m_Window;
    QListWidget *m_BookBox = nullptr;
    QTreeWidget *m_Contents = nullptr;
    QLabel *m_Name = nullptr;
    QLabel *m_Text = nullptr;
    QPushButton *m_Prev = nullptr;
    QPushButton *m_Next = nullptr;
};

// A shown window reading only p_Document.
bool TestReadingFixture::open(const QByteArray &p_Document)
{
    // The previous window goes before the new data is set up. If that data is not valid, open
    // returns with no window and stale widget pointers, so the tests call it inside QVERIFY, which
    // ends them there.
    m_Window.reset();
    DataFixture data({QStringLiteral("fixture.dat")}, DataFixture::packed(p_Document));
    if (!data.isValid())
        return false;
    m_Window = std::make_unique<MainWindow>();
    m_BookBox = m_Window->findChild<QListWidget *>(QStringLiteral("book_box"));
    m_Contents = m_Window->findChild<QTreeWidget *>(QStringLiteral("contents_list"));
    m_Name = m_Window->findChild<QLabel *>(QStringLiteral("name_edit"));
    m_Text = m_Window->findChild<QLabel *>(QStringLiteral("text_label"));
    m_Prev = m_Window->findChild<QPushButton *>(QStringLiteral("prev_button"));
    m_Next = m_Window->findChild<QPushButton *>(QStringLiteral("next_button"));
    m_Window->show();
    return QTest::qWaitForWindowExposed(m_Window.get());
}

void TestReadingFixture::clickRow(int p_Row)
{
    QListWidgetItem *item = m_BookBox->item(p_Row);
    // visualItemRect is in viewport coordinates as currently scrolled, so the row must be in view
    // before its centre is taken, or the click would miss it.
    m_BookBox->scrollToItem(item);
    QTest::mouseClick(m_BookBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_BookBox->visualItemRect(item).center());
}

bool TestReadingFixture::clickItem(const QString &p_Name)
{
    // Verses are children of chapters, hence the recursive search; value(0) gives null when
    // nothing matches.
    QTreeWidgetItem *item =
        m_Contents->findItems(p_Name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!item)
        return false;
    m_Contents->scrollToItem(item);
    QTest::mouseClick(m_Contents->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_Contents->visualItemRect(item).center());
    return m_Contents->currentItem() == item;
}

// The items are returned as pointers, so comparing two lists tells whether the tree still holds
// the same items, not just items with equal names.
QList<QTreeWidgetItem *> TestReadingFixture::topLevelItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < m_Contents->topLevelItemCount(); ++i)
        items << m_Contents->topLevelItem(i);
    return items;
}

// The tree may still list chapters, as it does in chapterWithoutVerses; a test that expects an
// empty tree checks the item count itself.
bool TestReadingFixture::showsNothing() const
{
    return !m_Contents->currentItem() && m_Name->text().isEmpty() && m_Text->text().isEmpty();
}

// With one book the row cannot change, so stepping past either end leaves everything as it is,
// and Prev's request for the last verse must not linger for a later fill.
void TestReadingFixture::singleBookStepsPastEnds()
{
    QVERIFY(open(singleBook));
    QCOMPARE(m_BookBox->count(), 1);
    QCOMPARE(m_Name->text(), QStringLiteral("Alpha 1:1"));
    const QList<QTreeWidgetItem *> items = topLevelItems();

    m_Prev->click();
    QCOMPARE(m_BookBox->currentRow(), 0);
    QCOMPARE(topLevelItems(), items);
    QCOMPARE(m_Name->text(), QStringLiteral("Alpha 1:1"));
    QCOMPARE(m_Text->text(), QStringLiteral("First of alpha."));

    // Two steps reach the last verse, and the other two push past it and stay at 2:1.
    for (const char *expected : {"Alpha 1:2", "Alpha 2:1", "Alpha 2:1", "Alpha 2:1"}) {
        m_Next->click();
        QCOMPARE(m_Name->text(), QString::fromLatin1(expected));
    }
    QCOMPARE(topLevelItems(), items);
    QCOMPARE(m_Text->text(), QStringLiteral("Last of alpha."));
    for (const char *expected : {"Alpha 1:2", "Alpha 1:1", "Alpha 1:1"}) {
        m_Prev->click();
        QCOMPARE(m_Name->text(), QString::fromLatin1(expected));
    }

    // A fill after all that opens the book at its first verse again.
    QVERIFY(QMetaObject::invokeMethod(m_Window.get(), "fillBookContent", Q_ARG(int, 0)));
    // A request left over from the last Prev would open 2:1 here.
    QCOMPARE(m_Name->text(), QStringLiteral("Alpha 1:1"));
}

void TestReadingFixture::bookWithoutChapters()
{
    QVERIFY(open(hollowParts));
    QCOMPARE(m_BookBox->count(), 3);

    // Picked by the reader.
    clickRow(1);
    QCOMPARE(m_BookBox->currentRow(), 1);
    QCOMPARE(m_Contents->topLevelItemCount(), 0);
    QVERIFY(showsNothing());
    // Only the outcome of the pair is checked: afterwards Hollow is the current book and the page
    // is empty.
    m_Next->click();
    m_Prev->click();
    QCOMPARE(m_BookBox->currentRow(), 1);
    QVERIFY(showsNothing());

    // Reached by Next from the book before.
    clickRow(0);
    // 1:2 is the last verse of Alpha, so Next has to leave the book.
    QVERIFY(clickItem(QStringLiteral("Alpha 1:2")));
    m_Next->click();
    QCOMPARE(m_BookBox->currentRow(), 1);
    QCOMPARE(m_Contents->topLevelItemCount(), 0);
    QVERIFY(showsNothing());

    // Reached by Prev from the book after: the request for a last verse finds no fill to take
    // it, and the reader's next book opens at its first verse.
    clickRow(2);
    QCOMPARE(m_Name->text(), QStringLiteral("Beta 1:1"));
    m_Prev->click();
    QCOMPARE(m_BookBox->currentRow(), 1);
    QVERIFY(showsNothing());
    clickRow(0);
    // A lingering request would show 1:2 here, the last verse of Alpha.
    QCOMPARE(m_Name->text(), QStringLiteral("Alpha 1:1"));
}

void TestReadingFixture::chapterWithoutVerses()
{
    QVERIFY(open(hollowParts));
    clickRow(2);
    QCOMPARE(m_Contents->topLevelItemCount(), 3);
    QCOMPARE(m_Name->text(), QStringLiteral("Beta 1:1"));

    // Chapter 2 has no verse to show, and the step must stop there with an empty page instead of
    // skipping to 3:1.
    m_Next->click();
    QVERIFY(showsNothing());
    m_Next->click();
    m_Prev->click();
    QVERIFY(showsNothing());
    QCOMPARE(m_BookBox->currentRow(), 2);

    QVERIFY(clickItem(QStringLiteral("Beta 3:1")));
    QCOMPARE(m_Text->text(), QStringLiteral("Last of beta."));
    // The same stop from the other side: Prev from 3:1 must not skip back to 1:1.
    m_Prev->click();
    QVERIFY(showsNothing());
}

void TestReadingFixture::rowOutsideBooks_data()
{
    // hollowParts has books at rows 0 to 2, so 3 is the first row past the end, while -1 is a list
    // widget's value for no current row.
    QTest::addColumn<int>("row");
    QTest::newRow("no row") << -1;
    QTest::newRow("past the last row") << 3;
    QTest::newRow("far past") << 1000;
}

void TestReadingFixture::rowOutsideBooks()
{
    QFETCH(int, row);
    QVERIFY(open(hollowParts));
    // Invoking the slot by name passes it a row that no click could produce; invokeMethod gives
    // false if no such slot takes an int.
    QVERIFY(QMetaObject::invokeMethod(m_Window.get(), "fillBookContent", Q_ARG(int, row)));
    QCOMPARE(m_Contents->topLevelItemCount(), 0);
    QVERIFY(showsNothing());
    clickRow(2);
    QCOMPARE(m_Name->text(), QStringLiteral("Beta 1:1"));
}

QTEST_MAIN(TestReadingFixture)
#include "tst_readingfixture.moc"
