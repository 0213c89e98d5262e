#include "addressspacecap.h"
#include "bibleelement.h"
#include "compiledpattern.h"
#include "mainwindow.h"
#include "matchmarks.h"
#include "readerwidgets.h"
#include "scripturedocument.h"
#include "searchpanel.h"
#include "searchthreads.h"
#include "taskrunner.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include <cstdio>

// The search panel of the shown window on the shipped text, driven as a reader does: typing
// into the field and clicking the hits. The tree is compared whole with the hits that a plain
// QRegExp finds in the document read on its own.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pattern_data();
    void pattern();
    void caseIgnored();
    void eachKeystrokeReplacesResult();
    void showHit_data();
    void showHit();
    void sameHitClickedTwice();
    void arrowsStepFromReadingPosition();
    void keyboardInTreeShowsNothing();
    void status_data();
    void status();
    void slowSearchKeepsWindowTurning_data();
    void slowSearchKeepsWindowTurning();
    void newerTextWins();
    void closingWhileSearching();
    void marks_data();
    void marks();
    void marksEndWithTheVerse();
    void onePatternReadPerText_data();
    void onePatternReadPerText();
    void marksEscapeTheText();
    void slowMarksKeepWindowTurning();
    void progressOfLongSearch();
#ifdef Q_OS_LINUX
    // The address space is capped on Linux only.
    void keystrokeStormUnderAddressLimit_data();
    void keystrokeStormUnderAddressLimit();
#endif

private:
    void search(const QString &p_Text);
    QStringList outline() const;
    QStringList expectedOutline(const QString &p_Pattern) const;
    QString shapeFault() const;
    QTreeWidgetItem *hitNamed(const QString &p_Name) const;
    void clickHit(QTreeWidgetItem *p_Item);
    QTreeWidgetItem *firstVerseItem() const;
    QString shownText() const;
    QStringList shownMarks() const;
    QLabel *statusNote() const;
    TaskRunner *searchRunner() const;
    void waitForHits();

    MainWindow *m_Window = nullptr;
    ReaderWidgets m_View;

    QObject m_TreeOwner;
    QList<BibleElement *> m_Tree;
    QHash<QString, BibleElement *> m_VerseByName;
    int m_VerseCount = 0;
};

void TestSearch::initTestCase()
{
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &m_TreeOwner, m_Tree));
    for (BibleElement *book : qAsConst(m_Tree)) {
        for (BibleElement *chapter : book->elements()) {
            for (BibleElement *verse : chapter->elements())
                m_VerseByName.insert(verse->name(), verse);
            m_VerseCount += chapter->elements().size();
        }
    }
    QCOMPARE(m_VerseByName.size(), m_VerseCount);

    m_Window = new MainWindow;
    m_View = ReaderWidgets(m_Window);
    QVERIFY(m_View.isComplete());
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
    // Nothing is searched before the text first changes.
    QCOMPARE(m_View.found->topLevelItemCount(), 0);
}

void TestSearch::cleanupTestCase()
{
    delete m_Window;
}

// Every case starts reading at Genesis 1:1, shown in the labels.
void TestSearch::init()
{
    waitForHits();
    m_View.bookBox->setCurrentRow(0);
    m_View.contents->setCurrentItem(nullptr);
    m_View.contents->setCurrentItem(firstVerseItem());
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:1"));
}

QLabel *TestSearch::statusNote() const
{
    return m_View.searchEdit->findChild<QLabel *>(QStringLiteral("search_status"));
}

TaskRunner *TestSearch::searchRunner() const
{
    return m_Window->findChild<TaskRunner *>(QStringLiteral("search_runner"));
}

// Until the search of the field's text, and the marks of a hit just shown, have been delivered.
void TestSearch::waitForHits()
{
    QTRY_VERIFY_WITH_TIMEOUT(!searchRunner()->isRunning(), 60000);
    auto *marks = m_Window->findChild<TaskRunner *>(QStringLiteral("mark_runner"));
    QTRY_VERIFY_WITH_TIMEOUT(!marks->isRunning(), 60000);
}

// The verse text the label shows, whether marked or not.
QString TestSearch::shownText() const
{
    if (m_View.text->textFormat() != Qt::RichText)
        return m_View.text->text();
    QTextDocument document;
    document.setHtml(m_View.text->text());
    return document.toPlainText();
}

// The runs of the shown text that are marked: underlined on a background.
QStringList TestSearch::shownMarks() const
{
    QStringList marks;
    if (m_View.text->textFormat() != Qt::RichText)
        return marks;
    QTextDocument document;
    document.setHtml(m_View.text->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const bool underlined = format.fontUnderline();
            const bool tinted = format.background().style() != Qt::NoBrush;
            if (underlined != tinted)
                return {QStringLiteral("a mark only underlined or only tinted")};
            if (underlined)
                marks << it.fragment().text();
        }
    }
    return marks;
}

QTreeWidgetItem *TestSearch::firstVerseItem() const
{
    return m_View.contents->topLevelItem(0)->child(0);
}

// Sets the whole text at once, as a paste does; a text already there is changed first so that
// the search runs.
void TestSearch::search(const QString &p_Text)
{
    if (m_View.searchEdit->text() == p_Text)
        m_View.searchEdit->setText(QStringLiteral("("));
    m_View.searchEdit->setText(p_Text);
    waitForHits();
}

// The tree as indented lines: book, then "  " chapter, then "    " verse.
QStringList TestSearch::outline() const
{
    QStringList lines;
    for (int b = 0; b < m_View.found->topLevelItemCount(); ++b) {
        QTreeWidgetItem *book = m_View.found->topLevelItem(b);
        lines << book->text(0);
        for (int c = 0; c < book->childCount(); ++c) {
            QTreeWidgetItem *chapter = book->child(c);
            lines << QLatin1String("  ") + chapter->text(0);
            for (int v = 0; v < chapter->childCount(); ++v)
                lines << QLatin1String("    ") + chapter->child(v)->text(0);
        }
    }
    return lines;
}

QStringList TestSearch::expectedOutline(const QString &p_Pattern) const
{
    const QRegExp expression(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    QStringList lines;
    for (BibleElement *book : m_Tree) {
        QStringList bookLines;
        for (BibleElement *chapter : book->elements()) {
            QStringList chapterLines;
            for (BibleElement *verse : chapter->elements()) {
                if (expression.indexIn(verse->text(0)) != -1)
                    chapterLines << QLatin1String("    ") + verse->name();
            }
            if (!chapterLines.isEmpty())
                bookLines << QLatin1String("  ") + chapter->name() << chapterLines;
        }
        if (!bookLines.isEmpty())
            lines << book->name() << bookLines;
    }
    return lines;
}

// What the outline does not show: groups without hits, state the search must not set, and the
// data of the items. Empty when all is well.
QString TestSearch::shapeFault() const
{
    if (m_View.found->currentItem() || m_View.found->selectionModel()->currentIndex().isValid())
        return QStringLiteral("an item is current");
    if (!m_View.found->selectionModel()->selectedIndexes().isEmpty())
        return QStringLiteral("an item is selected");
    const Qt::ItemFlags defaultFlags = QTreeWidgetItem().flags();
    for (QTreeWidgetItemIterator it(m_View.found); *it; ++it) {
        QTreeWidgetItem *item = *it;
        int depth = 0;
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            ++depth;
        if (item->type() != QTreeWidgetItem::Type || item->flags() != defaultFlags)
            return item->text(0) + QStringLiteral(": not a plain item");
        if (item->isExpanded())
            return item->text(0) + QStringLiteral(": expanded");
        const QVariant data = item->data(0, Qt::UserRole);
        if (depth < 2) {
            if (item->childCount() == 0)
                return item->text(0) + QStringLiteral(": group without hits");
            if (data.isValid())
                return item->text(0) + QStringLiteral(": group carries data");
            continue;
        }
        auto *verse = data.value<BibleElement *>();
        BibleElement *reference = m_VerseByName.value(item->text(0));
        if (depth > 2 || item->childCount() != 0)
            return item->text(0) + QStringLiteral(": verse with children");
        if (!verse || !reference || verse->name() != reference->name() ||
            verse->text(0) != reference->text(0))
            return item->text(0) + QStringLiteral(": does not carry its verse");
    }
    return QString();
}

QTreeWidgetItem *TestSearch::hitNamed(const QString &p_Name) const
{
    return m_View.found->findItems(p_Name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

void TestSearch::clickHit(QTreeWidgetItem *p_Item)
{
    for (QTreeWidgetItem *up = p_Item->parent(); up; up = up->parent())
        up->setExpanded(true);
    clickItem(m_View.found, p_Item);
}

void TestSearch::pattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("oneHit"); // a verse that must be listed; empty: no hits at all

    QTest::newRow("a word") << "Jesus wept"
                            << "John 11:35";
    QTest::newRow("a word in many books") << "Nebuchad"
                                          << "Daniel 1:1";
    QTest::newRow("inside a longer word") << "begin"
                                          << "Genesis 1:1";
    QTest::newRow("a dot") << "l.ve"
                           << "Genesis 3:22";
    QTest::newRow("a class") << "Nebuchad[nr]e[zr]zar"
                             << "Jeremiah 21:2";
    QTest::newRow("a start anchor") << "^In the beginning"
                                    << "John 1:1";
    QTest::newRow("an end anchor") << "wept\\.$"
                                   << "John 11:35";
    QTest::newRow("unbalanced parenthesis") << "(love"
                                            << "";
    QTest::newRow("parenthesis inside") << "lo(ve"
                                        << "";
    QTest::newRow("unclosed class") << "[love"
                                    << "";
    // Such counts would take QRegExp seconds to compile, or crash it; they find nothing.
    QTest::newRow("nested counts") << "((a{1000}){1000}){1000}"
                                   << "";
}

void TestSearch::pattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, oneHit);

    search(pattern);
    if (oneHit.isEmpty()) {
        QCOMPARE(m_View.found->topLevelItemCount(), 0);
        return;
    }
    const QStringList expected = expectedOutline(pattern);
    QVERIFY(expected.contains(QLatin1String("    ") + oneHit));
    QCOMPARE(outline(), expected);
    QCOMPARE(shapeFault(), QString());
    QVERIFY(hitNamed(oneHit));
}

void TestSearch::caseIgnored()
{
    const QList<QStringList> spellings = {{"jesus wept", "JESUS WEPT", "jEsUs WePt"},
                                          {"jehovah", "JEHOVAH", "Jehovah"},
                                          {"[a-c]elshazzar", "[A-C]ELSHAZZAR", "[a-c]ElShAzZaR"}};
    for (const QStringList &words : spellings) {
        const QStringList expected = expectedOutline(words.first());
        QVERIFY2(!expected.isEmpty(), qPrintable(words.first()));
        for (const QString &word : words) {
            search(word);
            QCOMPARE(outline(), expected);
        }
    }
}

// Typed one key at a time and deleted again down to the empty field, which lists every verse.
// Groups opened, selected or made current before a key are gone after it.
void TestSearch::eachKeystrokeReplacesResult()
{
    m_View.searchEdit->clear();
    m_View.searchEdit->setFocus();
    QString typed;
    auto check = [&] {
        waitForHits();
        QCOMPARE(m_View.searchEdit->text(), typed);
        QCOMPARE(outline(), expectedOutline(typed));
        QCOMPARE(shapeFault(), QString());
    };
    for (const char key : {'l', 'o', 'v'}) {
        QTest::keyClick(m_View.searchEdit, key);
        typed += QLatin1Char(key);
        check();
        if (QTest::currentTestFailed())
            return;
        // The reader opens a hit before the next key.
        QTreeWidgetItem *verse = m_View.found->topLevelItem(0)->child(0)->child(0);
        clickHit(verse);
        QCOMPARE(m_View.found->currentItem(), verse);
    }
    while (!typed.isEmpty()) {
        QTest::keyClick(m_View.searchEdit, Qt::Key_Backspace);
        typed.chop(1);
        check();
        if (QTest::currentTestFailed())
            return;
        if (!typed.isEmpty())
            clickHit(m_View.found->topLevelItem(0)->child(0)->child(0));
    }
    QCOMPARE(outline().filter(QRegExp(QStringLiteral("^    "))).size(), m_VerseCount);
}

void TestSearch::showHit_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("isVerse");

    QTest::newRow("verse in another book") << "Jesus wept"
                                           << "John 11:35" << true;
    QTest::newRow("verse in the book being read") << "l.ve"
                                                  << "Genesis 3:22" << true;
    QTest::newRow("book item") << "Jesus wept"
                               << "John" << false;
    QTest::newRow("chapter item") << "Jesus wept"
                                  << "John 11" << false;
}

// Showing a hit fills the labels only: the reading position stays where it was.
void TestSearch::showHit()
{
    QFETCH(QString, pattern);
    QFETCH(QString, item);
    QFETCH(bool, isVerse);

    search(pattern);
    QTreeWidgetItem *hit = hitNamed(item);
    QVERIFY(hit);
    QTreeWidgetItem *reading = m_View.contents->currentItem();
    QTreeWidgetItem *firstChapter = m_View.contents->topLevelItem(0);
    const int chapters = m_View.contents->topLevelItemCount();

    clickHit(hit);

    QCOMPARE(m_View.found->currentItem(), hit);
    QCOMPARE(m_View.name->text(), isVerse ? item : QString());
    QCOMPARE(shownText(), isVerse ? m_VerseByName.value(item)->text(0) : QString());
    QCOMPARE(m_View.bookBox->currentRow(), 0);
    QCOMPARE(m_View.contents->currentItem(), reading);
    QCOMPARE(m_View.contents->topLevelItem(0), firstChapter);
    QCOMPARE(m_View.contents->topLevelItemCount(), chapters);
}

// Each click shows the hit, even one on the item that is already current in the tree.
void TestSearch::sameHitClickedTwice()
{
    search(QStringLiteral("Jesus wept"));
    QTreeWidgetItem *hit = hitNamed(QStringLiteral("John 11:35"));
    QVERIFY(hit);
    clickHit(hit);
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));

    clickItem(m_View.contents, firstVerseItem()->parent()->child(1));
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:2"));
    QCOMPARE(m_View.found->currentItem(), hit);

    clickHit(hit);
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));
    QCOMPARE(shownText(), QStringLiteral("Jesus wept."));
}

// The arrows step from the current verse of the book being read, not from the hit shown.
void TestSearch::arrowsStepFromReadingPosition()
{
    search(QStringLiteral("Jesus wept"));
    QTreeWidgetItem *hit = hitNamed(QStringLiteral("John 11:35"));
    QVERIFY(hit);
    clickHit(hit);
    // The verse already current emits nothing, so the hit stays shown.
    clickItem(m_View.contents, firstVerseItem());
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));

    m_View.next->click();
    QCOMPARE(m_View.bookBox->currentRow(), 0);
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:2"));

    clickHit(hit);
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));
    m_View.prev->click();
    QCOMPARE(m_View.bookBox->currentRow(), 0);
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:1"));
    QCOMPARE(shownText(), m_VerseByName.value(QStringLiteral("Genesis 1:1"))->text(0));
}

// Only a click shows a hit; moving the current item with the keys shows nothing.
void TestSearch::keyboardInTreeShowsNothing()
{
    search(QStringLiteral("Jesus wept"));
    QTreeWidgetItem *chapter = hitNamed(QStringLiteral("John 11"));
    QTreeWidgetItem *verse = hitNamed(QStringLiteral("John 11:35"));
    QVERIFY(chapter && verse);
    chapter->setExpanded(true);
    clickHit(chapter);
    QCOMPARE(m_View.name->text(), QString());
    m_View.found->setFocus();

    QTest::keyClick(m_View.found, Qt::Key_Down);
    QCOMPARE(m_View.found->currentItem(), verse);
    QCOMPARE(m_View.name->text(), QString());
    QCOMPARE(shownText(), QString());

    clickHit(verse);
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));
    QTest::keyClick(m_View.found, Qt::Key_Up);
    QCOMPARE(m_View.found->currentItem(), chapter);
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));
    QCOMPARE(shownText(), QStringLiteral("Jesus wept."));
}

void TestSearch::status_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("reason"); // part of the tool tip

    QTest::newRow("one verse") << "Jesus wept"
                               << "1 verse"
                               << "Verses found: 1";
    QTest::newRow("many verses") << "Nebuchad"
                                 << "88 verses"
                                 << "Verses found: 88";
    QTest::newRow("every verse") << ""
                                 << "31,102 verses"
                                 << "Verses found: 31,102";
    QTest::newRow("no verse") << "[0-9]"
                              << "no verses"
                              << "Verses found: 0";
    QTest::newRow("invalid") << "(love"
                             << "invalid" << QRegExp(QStringLiteral("(love")).errorString();
    QTest::newRow("invalid class") << "[love"
                                   << "invalid" << QRegExp(QStringLiteral("[love")).errorString();
    QTest::newRow("too costly") << "((a{1000}){1000}){1000}"
                                << "too costly"
                                << "Pattern not searched";
}

// The note beside the field says what the search did; the tree only ever holds hits.
void TestSearch::status()
{
    QFETCH(QString, pattern);
    QFETCH(QString, note);
    QFETCH(QString, reason);

    search(pattern);
    QVERIFY(statusNote());
    QVERIFY(statusNote()->isVisible());
    QCOMPARE(statusNote()->text(), note);
    QVERIFY2(statusNote()->toolTip().contains(reason), qPrintable(statusNote()->toolTip()));
    QVERIFY(m_View.found->isEnabled());
    QCOMPARE(outline(), note.endsWith(QLatin1String("verses")) || note.endsWith("verse")
                            ? expectedOutline(pattern)
                            : QStringList());
    // The note keeps clear of the typed text and of the field's clear button, which the field
    // keeps clear of its text beside the margins.
    auto *clear = m_View.searchEdit->findChild<QWidget *>(QStringLiteral("search_clear"));
    const int button = clear && clear->isVisible() ? m_View.searchEdit->width() - clear->x() : 0;
    QVERIFY(statusNote()->geometry().left() >=
            m_View.searchEdit->width() - m_View.searchEdit->textMargins().right() - button);
    QVERIFY(statusNote()->geometry().right() < m_View.searchEdit->width() - button);
}

void TestSearch::slowSearchKeepsWindowTurning_data()
{
    QTest::addColumn<QString>("pattern");

    // Back-references: QRegExp has to try most verses, for far longer than a keystroke.
    QTest::newRow("repeated word") << "(\\w+) \\1";
    QTest::newRow("word again later") << "\\b(\\w+)\\b.*\\b\\1\\b";
}

// A slow search runs while the window goes on answering: the loop turns, the former hits are
// dimmed under a note that the search runs, and the answer, when it comes, is QRegExp's. The
// search is held at a gate until the loop has turned, so no machine is too fast for the case.
void TestSearch::slowSearchKeepsWindowTurning()
{
    QFETCH(QString, pattern);

    search(QStringLiteral("love"));
    int beats = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    connect(&heartbeat, &QTimer::timeout, [&] { beats += searchRunner()->isRunning() ? 1 : 0; });
    heartbeat.start();

    searchRunner()->hold();
    m_View.searchEdit->setText(pattern);
    QVERIFY(searchRunner()->isRunning());
    QCOMPARE(statusNote()->text(), QStringLiteral("searching\u2026"));
    QVERIFY(!m_View.found->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(beats >= 3, 60000);
    searchRunner()->release();
    waitForHits();
    heartbeat.stop();

    const QStringList expected = expectedOutline(pattern);
    QCOMPARE(outline(), expected);
    QCOMPARE(shapeFault(), QString());
    QVERIFY(m_View.found->isEnabled());
    QCOMPARE(statusNote()->text(),
             QStringLiteral("%L1 verses").arg(expected.filter(QRegExp("^    ")).size()));
}

// A slow search overtaken by a quick one never shows its answer, also once it has ended.
void TestSearch::newerTextWins()
{
    search(QStringLiteral("love"));
    m_View.searchEdit->setFocus();
    m_View.searchEdit->clear();
    searchRunner()->hold();
    QTest::keyClicks(m_View.searchEdit, QStringLiteral("(\\w+) \\1"));
    QVERIFY(searchRunner()->isRunning());
    QSignalSpy delivered(searchRunner(), SIGNAL(finished(QVariant)));
    m_View.searchEdit->selectAll();
    m_View.searchEdit->insert(QStringLiteral("wept"));
    searchRunner()->release();
    waitForHits();
    // Every search the runner started has left its thread, and whatever they posted has
    // been handled.
    QTRY_COMPARE_WITH_TIMEOUT(searchRunner()->unfinishedTasks(), 0, 60000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(delivered.count(), 1);
    const QStringList expected = expectedOutline(QStringLiteral("wept"));
    QCOMPARE(outline(), expected);
    QCOMPARE(statusNote()->text(),
             QStringLiteral("%L1 verses").arg(expected.filter("    ").size()));
}

// The window goes while its search runs: nothing waits for the search, nothing crashes, and the
// search's end reaches no one.
void TestSearch::closingWhileSearching()
{
    auto *window = new MainWindow;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ReaderWidgets view(window);
    auto *runner = window->findChild<TaskRunner *>(QStringLiteral("search_runner"));
    runner->hold();
    view.searchEdit->setText(QStringLiteral("\\b(\\w+)\\b.*\\b\\1\\b"));
    QVERIFY(runner->isRunning());
    runner->release();
    window->close();
    delete window;
    // Once the closed window's search has ended, whatever it would have posted has been.
    QTRY_COMPARE_WITH_TIMEOUT(TaskRunner::unfinishedTasksOfAllRunners(), 0, 60000);
    QCoreApplication::sendPostedEvents();
    // This test's own window still searches.
    search(QStringLiteral("Jesus wept"));
    QCOMPARE(outline(), expectedOutline(QStringLiteral("Jesus wept")));
}

void TestSearch::marks_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QStringList>("marks");

    QTest::newRow("a phrase") << "Jesus wept"
                              << "John 11:35" << QStringList{"Jesus wept"};
    QTest::newRow("case ignored") << "JESUS"
                                  << "John 11:35" << QStringList{"Jesus"};
    QTest::newRow("several in a verse") << "light"
                                        << "Genesis 1:3" << QStringList{"light", "light"};
    QTest::newRow("a dot") << "l.ve"
                           << "Genesis 3:22" << QStringList{"live"};
    QTest::newRow("longest at each place") << "the\\w*"
                                           << "Genesis 1:1" << QStringList{"the", "the", "the"};
    QTest::newRow("a back-reference") << "(\\w)\\1"
                                      << "Genesis 1:2" << QStringList{"ss", "ee"};
    QTest::newRow("empty matches only") << "x*"
                                        << "John 11:35" << QStringList();
    QTest::newRow("empty and non-empty") << "w?"
                                         << "John 11:35" << QStringList{"w"};
    QTest::newRow("a look-ahead") << "wept(?=\\.)"
                                  << "John 11:35" << QStringList{"wept"};
    QTest::newRow("every verse") << ""
                                 << "John 11:35" << QStringList();
    // Counts the search answers without QRegExp, whose compile QRegExp takes a tenth of a
    // second over; the marks are QRegExp's own.
    QTest::newRow("(a?){1000}b") << "(a?){1000}b"
                                 << "Genesis 1:1" << QStringList{"b"};
    QTest::newRow("(x?){1024}y") << "(x?){1024}y"
                                 << "Genesis 1:5" << QStringList{"y", "y"};
    QTest::newRow("(e?){1000}z") << "(e?){1000}z"
                                 << "Genesis 4:19" << QStringList{"Z"};
    QTest::newRow("(\\w?){700}x") << "(\\w?){700}x"
                                  << "Genesis 1:31" << QStringList{"six"};
}

// A hit shown from the tree has QRegExp's matches in it marked; the text itself is unchanged.
void TestSearch::marks()
{
    QFETCH(QString, pattern);
    QFETCH(QString, verse);
    QFETCH(QStringList, marks);

    search(pattern);
    QTreeWidgetItem *hit = hitNamed(verse);
    QVERIFY(hit);
    clickHit(hit);
    waitForHits();
    QCOMPARE(m_View.name->text(), verse);
    QCOMPARE(shownText(), m_VerseByName.value(verse)->text(0));
    QCOMPARE(shownMarks(), marks);
}

void TestSearch::onePatternReadPerText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("verse");
    QTest::newRow("marked by RE2") << "jesus wept"
                                   << "John 11:35";
    QTest::newRow("marked by QRegExp") << "(\\w)\\1"
                                       << "Genesis 1:2";
}

// A typed text is read once: its search and the marks of every hit shown share what was read.
void TestSearch::onePatternReadPerText()
{
    QFETCH(QString, pattern);
    QFETCH(QString, verse);

    search(QStringLiteral("love"));
    const int before = CompiledPattern::readCount();
    search(pattern);
    QTreeWidgetItem *hit = hitNamed(verse);
    QVERIFY(hit);
    for (int click = 0; click < 2; ++click) {
        clickHit(hit);
        waitForHits();
        QVERIFY(!shownMarks().isEmpty());
        clickItem(m_View.contents, firstVerseItem());
    }
    QCOMPARE(CompiledPattern::readCount() - before, 1);
}

// The marks belong to the hit: another verse shown is plain, and so is the hit shown again
// after the search found something else.
void TestSearch::marksEndWithTheVerse()
{
    search(QStringLiteral("beginning"));
    QTreeWidgetItem *hit = hitNamed(QStringLiteral("Genesis 1:1"));
    QVERIFY(hit);
    clickHit(hit);
    waitForHits();
    QCOMPARE(shownMarks(), QStringList{"beginning"});

    clickItem(m_View.contents, firstVerseItem()->parent()->child(1));
    QCOMPARE(m_View.name->text(), QStringLiteral("Genesis 1:2"));
    QCOMPARE(shownMarks(), QStringList());
    QCOMPARE(m_View.text->text(), m_VerseByName.value(QStringLiteral("Genesis 1:2"))->text(0));

    clickItem(m_View.contents, firstVerseItem());
    QCOMPARE(shownText(), m_VerseByName.value(QStringLiteral("Genesis 1:1"))->text(0));
    QCOMPARE(shownMarks(), QStringList());
}

// Characters that mean something in rich text stay text, marked or not.
void TestSearch::marksEscapeTheText()
{
    const QString text = QStringLiteral("a <b>bold</b> & an &amp; entity");
    const QVector<MatchFinder::Span> spans = MatchFinder(QStringLiteral("<b>|&")).find(text);
    QCOMPARE(spans.size(), 3);
    QTextDocument document;
    document.setHtml(MatchMarks::markedHtml(text, spans));
    QCOMPARE(document.toPlainText(), text);
    QCOMPARE(MatchFinder(QStringLiteral("(unclosed")).find(text).size(), 0);
}

// Marks that QRegExp would take over a second to find in this verse come from a worker, and
// the window goes on turning meanwhile: they are held at a gate until it has turned.
void TestSearch::slowMarksKeepWindowTurning()
{
    search(QStringLiteral("(.?){200}z"));
    QTreeWidgetItem *hit = hitNamed(QStringLiteral("Genesis 4:23"));
    QVERIFY(hit);
    auto *marks = m_Window->findChild<TaskRunner *>(QStringLiteral("mark_runner"));
    int beats = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    connect(&heartbeat, &QTimer::timeout, [&] { beats += marks->isRunning() ? 1 : 0; });
    heartbeat.start();
    marks->hold();
    clickHit(hit);
    QVERIFY(marks->isRunning());
    QCOMPARE(shownText(), m_VerseByName.value(QStringLiteral("Genesis 4:23"))->text(0));
    QTRY_VERIFY_WITH_TIMEOUT(beats >= 3, 60000);
    marks->release();
    waitForHits();
    heartbeat.stop();
    QCOMPARE(shownMarks(), QStringList{"And Lamech said unto his wives, Adah and Z"});
}

// A search that takes longer than a second shows the share of verses decided, rising, until its
// count replaces it.
void TestSearch::progressOfLongSearch()
{
    const QString pattern = QStringLiteral("(\\w+)\\b.*\\b\\1\\b.*\\b\\1\\b");
    search(QStringLiteral("love"));
    const QRegularExpression progress(QStringLiteral("^searching\u2026 (\\d+)%$"));
    QList<int> percents;
    qint64 firstShownAt = -1;
    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        const QRegularExpressionMatch match = progress.match(statusNote()->text());
        if (!match.hasMatch())
            return;
        if (firstShownAt < 0)
            firstShownAt = clock.elapsed();
        const int percent = match.captured(1).toInt();
        if (percents.isEmpty() || percents.last() != percent)
            percents << percent;
    });
    auto *panel = m_Window->findChild<SearchPanel *>();
    QVERIFY(panel);
    QSignalSpy spoken(panel, SIGNAL(outcomeShown(QString)));
    clock.start();
    watch.start();
    // Held until the share has shown, so that no machine answers before a second has passed.
    searchRunner()->hold();
    m_View.searchEdit->setText(pattern);
    QVERIFY(searchRunner()->isRunning());
    QCOMPARE(statusNote()->text(), QStringLiteral("searching\u2026"));
    QTRY_VERIFY_WITH_TIMEOUT(!percents.isEmpty(), 60000);
    searchRunner()->release();
    waitForHits();
    watch.stop();

    QVERIFY2(firstShownAt >= 1000, qPrintable(QString::number(firstShownAt)));
    QCOMPARE(percents.first(), 0);
    QList<int> ascending = percents;
    std::sort(ascending.begin(), ascending.end());
    QCOMPARE(percents, ascending);
    QVERIFY(percents.last() <= 100);
    // The count of the hits listed; that they are the right ones the cases above show.
    const int listed = outline().filter(QRegExp(QStringLiteral("^    "))).size();
    QVERIFY(listed > 0);
    QCOMPARE(statusNote()->text(), QStringLiteral("%L1 verses").arg(listed));
    // Only the end is news for a screen reader.
    QVERIFY(!spoken.isEmpty());
    QCOMPARE(spoken.last().at(0).toString(), statusNote()->text());
    for (const QList<QVariant> &note : qAsConst(spoken))
        QVERIFY2(!note.at(0).toString().contains(QLatin1Char('%')),
                 qPrintable(note.at(0).toString()));
}

#ifdef Q_OS_LINUX
namespace {

constexpr char StormChild[] = "LUMORIA_SEARCH_STORM_CHILD";
constexpr char WindowClosed[] = "window closed\n";

qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

} // namespace

void TestSearch::keystrokeStormUnderAddressLimit_data()
{
    QTest::addColumn<int>("headroomMiB");
    // The program in 2 GiB, as a reader's system may give it (more headroom under the
    // sanitizers, whose own reservations are huge).
    QTest::newRow("2 GiB") << 0;
    // Too little room left for one more search thread's stack: no thread starts at all.
    QTest::newRow("no room for a thread") << 48;
}

// The reader types "x" and Backspace in turn, faster than many searches end, in a process of
// capped address space: no thread the system cannot start ends the program or loses an answer,
// the search threads stay within their bound, and once the window has closed the process ends
// soon, whatever its searches were doing. The storm runs in a child copy of this test, so that
// a crash or a process that never ends is seen from outside; the bounds are generous, the
// faults unbounded.
void TestSearch::keystrokeStormUnderAddressLimit()
{
    QFETCH(int, headroomMiB);
    if (qEnvironmentVariableIsSet(StormChild)) {
        const qint64 headroom =
            qEnvironmentVariableIntValue(StormChild) > 0
                ? qint64(qEnvironmentVariableIntValue(StormChild)) << 20
                : qMax((qint64(2) << 30) - addressSpaceInUse(), qint64(1) << 30);
        AddressSpaceCap cap(headroom);
        m_View.searchEdit->setFocus();
        m_View.searchEdit->clear();
        for (int key = 0; key < 100; ++key) {
            QTest::keyClick(m_View.searchEdit, key % 2 ? Qt::Key_Backspace : Qt::Key_X);
            QTest::qWait(50);
            QVERIFY2(SearchThreads::liveThreads() <= SearchThreads::limit(),
                     qPrintable(QString::number(SearchThreads::liveThreads())));
        }
        // The last text, the empty one, lists every verse.
        QTRY_VERIFY_WITH_TIMEOUT(!searchRunner()->isRunning(), 60000);
        QCOMPARE(outline().filter(QRegExp(QStringLiteral("^    "))).size(), m_VerseCount);
        m_Window->close();
        delete m_Window;
        m_Window = nullptr;
        std::fputs(WindowClosed, stdout);
        std::fflush(stdout);
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(StormChild), QString::number(headroomMiB));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("keystrokeStormUnderAddressLimit:") + QTest::currentDataTag()});
    QVERIFY2(child.waitForStarted(60000), qPrintable(child.errorString()));
    QByteArray output;
    const QDeadlineTimer stormDeadline(120000);
    while (!output.contains(WindowClosed) && child.state() != QProcess::NotRunning &&
           !stormDeadline.hasExpired()) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
    }
    QElapsedTimer sinceClosed;
    sinceClosed.start();
    const bool ended = child.waitForFinished(30000);
    const qint64 endedAfter = sinceClosed.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray report = output + child.readAll() + child.readAllStandardError();
    QVERIFY2(output.contains(WindowClosed), report.constData());
    QVERIFY2(ended, qPrintable(QStringLiteral("the process was still alive %1 ms after its "
                                              "window closed")
                                   .arg(endedAfter)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, report.constData());
}
#endif

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
