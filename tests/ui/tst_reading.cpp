/*
 * Drives a real main window with clicks, key presses and button presses, then compares its book
 * list, chapter tree and labels with a second copy of the text parsed from the same resource.
 * initTestCase builds both sides, and cleanup makes sure the window is visible between cases. Qt
 * Test runs the slots in declared order on that one window, so each case inherits the position the
 * last one left. Most cases therefore begin with goTo or a click on a book row. The checks rest on
 * a row of the book list being the same index in the parsed tree.
 */
#include "bibleelement.h"
#include "mainwindow.h"
#include "readerwidgets.h"
#include "scripturedocument.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// Reading the shipped text through the window as a reader does: picking books, clicking and
// keying through the tree, and stepping with the arrow buttons. One window serves every case;
// each case first walks to the position it needs.
class TestReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // Has to stay the first case: it checks what the window shows on opening, before any click has
    // moved it.
    void startUp();
    void everyBookListed();
    void chapterItemClicked();
    void keyboardMoves();
    void currentBookClickedAgain();
    void lastVerseThenFirstAgain();
    void step_data();
    void step();
    void walk_data();
    void walk();

private:
    int bookRow(const QString &p_Book) const;
    QTreeWidgetItem *itemNamed(const QString &p_Name) const;
    bool goTo(const QString &p_Reference);
    QList<QTreeWidgetItem *> topLevelItems() const;

    MainWindow *m_Window = nullptr;
    // Gives access to widgets of m_Window, so it is filled after the window is built and must not
    // be used once the window is deleted.
    ReaderWidgets m_View;

    // The document read on its own, to compare the window's lists with.
    QObject m_TreeOwner;
    // Books at the top level, their chapters below, verses below those; m_Verses is the same
    // verses in one flat list, in document order.
    QList<BibleElement *> m_Tree;
    QList<BibleElement *> m_Verses;
};

void TestReading::initTestCase()
{
    // A failure here or below keeps Qt Test from running any case, so the cases can rely on a
    // filled tree and an existing window.
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &m_TreeOwner, m_Tree));
    QVERIFY(!m_Tree.isEmpty());
    // Books, then chapters, then verses, each in turn: this nesting gives m_Verses the order that
    // walk() expects of the buttons.
    for (BibleElement *book : qAsConst(m_Tree)) {
        for (BibleElement *chapter : book->elements())
            m_Verses += chapter->elements();
    }

    m_Window = new MainWindow;
    m_View = ReaderWidgets(m_Window);
    QVERIFY(m_View.isComplete());
    m_Window->show();
    // show() only asks for the window; the wait returns false if it is not on screen before the
    // timeout.
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
}

void TestReading::cleanupTestCase()
{
    // Also reached when initTestCase failed early; the pointer is then still null and deleting it
    // does nothing.
    delete m_Window;
}

// Cases that hide the window leave it shown again for the next one.
void TestReading::cleanup()
{
    // Runs after each data row too, even a failed one. The second row of walk() needs that, since
    // the first leaves the window hidden and goTo works by clicking.
    if (!m_Window->isVisible()) {
        m_Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Window));
    }
}

int TestReading::bookRow(const QString &p_Book) const
{
    for (int row = 0; row < m_Tree.size(); ++row) {
        if (m_Tree.at(row)->name() == p_Book)
            return row;
    }
    // No valid index for m_Tree.at(), so a caller that uses the result directly must pass a name
    // the document holds.
    return -1;
}

QTreeWidgetItem *TestReading::itemNamed(const QString &p_Name) const
{
    // The recursive flag reaches verses below the chapters, and the exact match keeps "Exodus 4"
    // from finding "Exodus 40". Just the book now in the tree is searched; value(0) turns an empty
    // result into null.
    return m_View.contents->findItems(p_Name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

// Hands the outcome back instead of checking it here: QVERIFY returns from the function it stands
// in without a value, so it belongs in the void test slot, where it ends the case.
bool TestReading::goTo(const QString &p_Reference)
{
    return clickVerse(m_View, p_Reference);
}

// Callers keep this list and compare it after an action. The comparison is by pointer, so the same
// items in the same order indicate that the tree was not filled anew.
QList<QTreeWidgetItem *> TestReading::topLevelItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < m_View.contents->topLevelItemCount(); ++i)
        items << m_View.contents->topLevelItem(i);
    return items;
}

void TestReading::startUp()
{
    BibleElement *first = m_Tree.first()->elements().first()->elements().first();
    QCOMPARE(m_View.bookBox->currentRow(), 0);
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:1"));
    QCOMPARE(m_View.text->text(), first->text(0));
    QTreeWidgetItem *chapter = m_View.contents->topLevelItem(0);
    QVERIFY(chapter);
    QCOMPARE(m_View.contents->currentItem(), chapter->child(0));
    QVERIFY(chapter->child(0)->isSelected());
    QVERIFY(chapter->isExpanded());
}

// Every book, picked by a click, is listed whole and in document order, its first verse shown.
void TestReading::everyBookListed()
{
    // Checked first, so that each row used below exists in both the list and the parsed tree.
    QCOMPARE(m_View.bookBox->count(), m_Tree.size());
    QStringList oneChapterBooks;
    // Runs backwards because startUp left the window at row 0: beginning at the last row makes
    // each click a real change of book, whereas clicking the current book leaves the tree as it
    // is.
    for (int row = m_Tree.size() - 1; row >= 0; --row) {
        BibleElement *book = m_Tree.at(row);
        clickRow(m_View.bookBox, row);
        QCOMPARE(m_View.bookBox->currentRow(), row);

        const QList<BibleElement *> &chapters = book->elements();
        QCOMPARE(m_View.contents->topLevelItemCount(), chapters.size());
        if (chapters.size() == 1)
            oneChapterBooks.prepend(book->name());
        for (int c = 0; c < chapters.size(); ++c) {
            QTreeWidgetItem *chapterItem = m_View.contents->topLevelItem(c);
            QCOMPARE(chapterItem->text(0), chapters.at(c)->name());
            // The absence of an element under UserRole is what sets a chapter item apart from a
            // verse item.
            QVERIFY(!chapterItem->data(0, Qt::UserRole).isValid());
            QCOMPARE(chapterItem->isExpanded(), c == 0);

            const QList<BibleElement *> &verses = chapters.at(c)->elements();
            QCOMPARE(chapterItem->childCount(), verses.size());
            for (int v = 0; v < verses.size(); ++v) {
                QTreeWidgetItem *verseItem = chapterItem->child(v);
                QCOMPARE(verseItem->text(0), verses.at(v)->name());
                QCOMPARE(verseItem->childCount(), 0);
                // The item leads to the window's own element for that verse.
                auto *element = verseItem->data(0, Qt::UserRole).value<BibleElement *>();
                // The window parsed its own copy, so this pointer cannot equal verses.at(v); name
                // and text are compared instead.
                QVERIFY(element);
                QCOMPARE(element->name(), verses.at(v)->name());
                QCOMPARE(element->text(0), verses.at(v)->text(0));
            }
        }

        QTreeWidgetItem *first = m_View.contents->topLevelItem(0)->child(0);
        QCOMPARE(m_View.contents->currentItem(), first);
        QVERIFY(first->isSelected());
        QCOMPARE(m_View.contents->selectedItems().size(), 1);
        QCOMPARE(m_View.name->text(), chapters.first()->elements().first()->name());
        QCOMPARE(m_View.text->text(), chapters.first()->elements().first()->text(0));
    }
    // The books were visited last to first and prepended, so the list is back in document order.
    QCOMPARE(oneChapterBooks, QStringList({QStringLiteral("Obadiah"), QStringLiteral("Philemon"),
                                           QStringLiteral("2 John"), QStringLiteral("3 John"),
                                           QStringLiteral("Jude")}));
}

// A chapter item carries no verse: clicking it empties the labels, and the buttons, which step
// only from a verse, then do nothing.
void TestReading::chapterItemClicked()
{
    QVERIFY(goTo(QStringLiteral("Exodus 3:14")));
    // Taken after goTo, since picking the book may fill the tree with new items.
    const QList<QTreeWidgetItem *> items = topLevelItems();
    QTreeWidgetItem *chapter = itemNamed(QStringLiteral("Exodus 4"));
    QVERIFY(chapter);
    clickItem(m_View.contents, chapter);
    QCOMPARE(m_View.contents->currentItem(), chapter);
    QCOMPARE(m_View.name->text(), QString());
    QCOMPARE(m_View.text->text(), QString());

    // Next is pressed again after Previous, so that a press which seemed to do nothing but changed
    // some hidden position would show up. Row 1 is Exodus.
    for (QPushButton *button : {m_View.next, m_View.prev, m_View.next}) {
        button->click();
        QCOMPARE(m_View.bookBox->currentRow(), 1);
        QCOMPARE(topLevelItems(), items);
        QCOMPARE(m_View.contents->currentItem(), chapter);
        QCOMPARE(m_View.name->text(), QString());
        QCOMPARE(m_View.text->text(), QString());
    }

    // A verse clicked again is shown again and stepping resumes from it.
    clickItem(m_View.contents, itemNamed(QStringLiteral("Exodus 3:14")));
    m_View.next->click();
    QCOMPARE(m_View.name->text(), QStringLiteral("Exodus 3:15"));
}

void TestReading::keyboardMoves()
{
    QVERIFY(goTo(QStringLiteral("Ruth 1:1")));
    const QList<BibleElement *> &verses =
        m_Tree.at(bookRow(QStringLiteral("Ruth")))->elements().first()->elements();
    // Starts at 1 because goTo already shows verse 0. Each Down reaches the next verse because the
    // chapter is open and verses have no children.
    for (int v = 1; v < verses.size(); ++v) {
        QTest::keyClick(m_View.contents, Qt::Key_Down);
        QCOMPARE(m_View.name->text(), verses.at(v)->name());
        QCOMPARE(m_View.text->text(), verses.at(v)->text(0));
    }
    // Past the last verse the next chapter item is reached, which shows nothing.
    QTest::keyClick(m_View.contents, Qt::Key_Down);
    QCOMPARE(m_View.contents->currentItem(), itemNamed(QStringLiteral("Ruth 2")));
    QCOMPARE(m_View.name->text(), QString());
    QCOMPARE(m_View.text->text(), QString());
    QTest::keyClick(m_View.contents, Qt::Key_Up);
    QCOMPARE(m_View.name->text(), verses.last()->name());
    QCOMPARE(m_View.text->text(), verses.last()->text(0));

    // The last verse was checked just above, so the way back starts one before it.
    for (int v = verses.size() - 2; v >= 0; --v) {
        QTest::keyClick(m_View.contents, Qt::Key_Up);
        QCOMPARE(m_View.name->text(), verses.at(v)->name());
    }
    QTest::keyClick(m_View.contents, Qt::Key_Up);
    QCOMPARE(m_View.contents->currentItem(), itemNamed(QStringLiteral("Ruth 1")));
    QCOMPARE(m_View.name->text(), QString());
}

void TestReading::currentBookClickedAgain()
{
    // A verse away from the start of its book: were the click to pick the book afresh, its first
    // verse would be shown and the name would differ.
    QVERIFY(goTo(QStringLiteral("Daniel 6:22")));
    const QList<QTreeWidgetItem *> items = topLevelItems();
    QTreeWidgetItem *current = m_View.contents->currentItem();
    clickRow(m_View.bookBox, m_View.bookBox->currentRow());
    QCOMPARE(topLevelItems(), items);
    QCOMPARE(m_View.contents->currentItem(), current);
    QCOMPARE(m_View.name->text(), QStringLiteral("Daniel 6:22"));
}

// Prev into an earlier book lands on its last verse; only that one change does so.
void TestReading::lastVerseThenFirstAgain()
{
    QVERIFY(goTo(QStringLiteral("Leviticus 1:1")));
    m_View.prev->click();
    QCOMPARE(m_View.bookBox->currentRow(), 1);
    QCOMPARE(m_View.name->text(), QStringLiteral("Exodus 40:38"));
    QTreeWidgetItem *last = m_View.contents->topLevelItem(m_View.contents->topLevelItemCount() - 1);
    QCOMPARE(m_View.contents->currentItem(), last->child(last->childCount() - 1));
    QVERIFY(last->isExpanded());

    // The first change of book after Previous; it would end on the last verse of Numbers if
    // landing at the end outlived that one step.
    clickRow(m_View.bookBox, 3);
    QCOMPARE(m_View.name->text(), QStringLiteral("Numbers 1:1"));
    // Moves back by one row just as Previous did, yet must land on the first verse because it is a
    // click.
    clickRow(m_View.bookBox, 2);
    QCOMPARE(m_View.name->text(), QStringLiteral("Leviticus 1:1"));
}

void TestReading::step_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("expected");
    // The book row expected after the step, not the one it starts from. The column names must
    // match those fetched in step().
    QTest::addColumn<int>("row");

    QTest::newRow("next inside a chapter") << "Genesis 1:1" << true << "Genesis 1:2" << 0;
    QTest::newRow("prev inside a chapter") << "Genesis 1:2" << false << "Genesis 1:1" << 0;
    QTest::newRow("next into a chapter") << "Genesis 1:31" << true << "Genesis 2:1" << 0;
    QTest::newRow("prev into a chapter") << "Genesis 2:1" << false << "Genesis 1:31" << 0;
    QTest::newRow("next into a book") << "Genesis 50:26" << true << "Exodus 1:1" << 1;
    QTest::newRow("prev into a book") << "Exodus 1:1" << false << "Genesis 50:26" << 0;
    QTest::newRow("next into the largest book") << "Job 42:17" << true << "Psalm 1:1" << 18;
    QTest::newRow("prev out of the largest book") << "Psalm 1:1" << false << "Job 42:17" << 17;
    QTest::newRow("next out of the largest book") << "Psalm 150:6" << true << "Proverbs 1:1" << 19;
    QTest::newRow("prev into the largest book") << "Proverbs 1:1" << false << "Psalm 150:6" << 18;
    QTest::newRow("next into a one-chapter book") << "Amos 9:15" << true << "Obadiah 1:1" << 30;
    QTest::newRow("next out of a one-chapter book") << "Obadiah 1:21" << true << "Jonah 1:1" << 31;
    // Goes from row 64 to row 63, where the last verse lies in the first and only chapter.
    QTest::newRow("prev between one-chapter books") << "Jude 1:1" << false << "3 John 1:14" << 63;
    QTest::newRow("next wraps to the first book")
        << "Revelation 22:21" << true << "Genesis 1:1" << 0;
    QTest::newRow("prev wraps to the last book")
        << "Genesis 1:1" << false << "Revelation 22:21" << 65;
}

void TestReading::step()
{
    QFETCH(QString, start);
    QFETCH(bool, next);
    QFETCH(QString, expected);
    QFETCH(int, row);

    QVERIFY(goTo(start));
    const int startRow = m_View.bookBox->currentRow();
    // Must be read before the press. A step into another book refills the tree and may destroy
    // this item, so the check at the end tests for an unchanged row before touching it. For
    // Genesis 1:31 to 2:1 the row stays 0, and the item of chapter 1 must be closed.
    QTreeWidgetItem *startChapter = m_View.contents->currentItem()->parent();

    (next ? m_View.next : m_View.prev)->click();

    QCOMPARE(m_View.bookBox->currentRow(), row);
    QCOMPARE(m_View.name->text(), expected);
    QTreeWidgetItem *current = m_View.contents->currentItem();
    // Having a parent proves that the current item is a verse and not a chapter, and makes the
    // uses of parent() below valid.
    QVERIFY(current && current->parent());
    QCOMPARE(current->text(0), expected);
    QVERIFY(current->isSelected());
    QCOMPARE(m_View.text->text(), current->data(0, Qt::UserRole).value<BibleElement *>()->text(0));
    QVERIFY(current->parent()->isExpanded());
    // Within one book, the chapter left behind is closed again.
    if (row == startRow && current->parent() != startChapter)
        QVERIFY(!startChapter->isExpanded());
}

// Next (or Previous) once per verse of the document shows every verse once, in order, and comes
// back. The walks run on the hidden window: the stepping is the same, and a shown window spends
// nearly all of each press on repaint bookkeeping, which would make them twenty times slower.
void TestReading::walk_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("Next") << true;
    QTest::newRow("Previous") << false;
}

void TestReading::walk()
{
    QFETCH(bool, forward);
    // Needs the visible window, so it comes before hide(). The presses in the loop use click(),
    // which works on a hidden button.
    QVERIFY(goTo(QStringLiteral("Genesis 1:1")));
    m_Window->hide();
    const int count = m_Verses.size();
    QStringList shown;
    QStringList expected;
    shown.reserve(count);
    expected.reserve(count);
    // Mismatches are counted rather than ending the loop, so the walk completes and the order of
    // names is judged first.
    int wrongTexts = 0;
    for (int step = 1; step <= count; ++step) {
        (forward ? m_View.next : m_View.prev)->click();
        // The start verse, index 0, comes last in both directions. With three verses, forward
        // gives 1, 2, 0 by the modulo, and backward gives 2, 1, 0.
        BibleElement *verse = m_Verses.at(forward ? step % count : count - step);
        shown << m_View.name->text();
        expected << verse->name();
        if (m_View.text->text() != verse->text(0))
            ++wrongTexts;
    }
    QCOMPARE(shown, expected);
    QCOMPARE(wrongTexts, 0);
    QCOMPARE(m_View.bookBox->currentRow(), 0);
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:1"));
}

// Creates a QApplication, which the widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReading)
#include "tst_reading.moc"
