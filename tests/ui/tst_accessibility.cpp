// What a screen reader learns from the reader window and the About box, read through Qt's
// accessibility interface as an assistive tool reads it.

#include "aboutdialog.h"
#include "announcer.h"
#include "gotofield.h"
#include "identity.h"
#include "mainwindow.h"
#include "missingtool.h"
#include "readerwidgets.h"
#include "versepage.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

namespace {

struct Update
{
    QObject *object;
    QAccessible::Event type;
    QString name;
    QString description;
    QAccessible::Role role;
    int child;
    bool focused; // the object had the keyboard focus as it told
};

QVector<Update> updates;

void recordUpdate(QAccessibleEvent *p_Event)
{
    // With a child set, the interface is the child's: the item a tree makes current.
    QAccessibleInterface *source = p_Event->accessibleInterface();
    auto *widget = qobject_cast<QWidget *>(p_Event->object());
    updates.append({p_Event->object(), p_Event->type(),
                    source ? source->text(QAccessible::Name) : QString(),
                    source ? source->text(QAccessible::Description) : QString(),
                    source ? source->role() : QAccessible::NoRole, p_Event->child(),
                    widget && widget->hasFocus()});
}

QString accessibleText(QObject *p_Object, QAccessible::Text p_Text)
{
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(p_Object);
    return object ? object->text(p_Text) : QStringLiteral("(not accessible)");
}

// What a screen reader speaks of the updates, in order, a repeat of the same in a row once: the
// item a view makes current, with its description (a focus event of the view, which Qt's trees
// send also without the focus), and the notifications shown.
QStringList spoken()
{
    QStringList texts;
    for (const Update &update : qAsConst(updates)) {
        QString text;
        if (update.type == QAccessible::Focus && !update.description.isEmpty() &&
            qobject_cast<QAbstractItemView *>(update.object))
            text = update.name + QLatin1String(". ") + update.description;
        else if (update.type == QAccessible::ObjectShow && update.role == QAccessible::Notification)
            text = update.name;
        if (!text.isEmpty() && (texts.isEmpty() || texts.last() != text))
            texts << text;
    }
    return texts;
}

// How many times a screen reader is told of a verse: the updates spoken() speaks from, repeats
// counted.
int verseTellings()
{
    int tellings = 0;
    for (const Update &update : qAsConst(updates)) {
        tellings += update.type == QAccessible::Focus && !update.description.isEmpty() &&
                    qobject_cast<QAbstractItemView *>(update.object);
        tellings +=
            update.type == QAccessible::ObjectShow && update.role == QAccessible::Notification;
    }
    return tellings;
}

// Every interface under p_Root, depth first; the items of views are left out.
QList<QAccessibleInterface *> accessibleTree(QAccessibleInterface *p_Root)
{
    QList<QAccessibleInterface *> all{p_Root};
    if (qobject_cast<QAbstractItemView *>(p_Root->object()))
        return all;
    for (int i = 0; i < p_Root->childCount(); ++i) {
        if (QAccessibleInterface *child = p_Root->child(i))
            all += accessibleTree(child);
    }
    return all;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void controlsWithoutText_data();
    void controlsWithoutText();
    void verseIsSpokenWhenItChanges_data();
    void verseIsSpokenWhenItChanges();
    void eachMoveWritesAndSpeaksOnce_data();
    void eachMoveWritesAndSpeaksOnce();
    void reachedVerseStandsMidTree();
    void searchOutcomeIsSpoken_data();
    void searchOutcomeIsSpoken();
    void goToMessageIsSpoken();
    void fieldIsToldOfBeforeItsSelection_data();
    void fieldIsToldOfBeforeItsSelection();
    void treeHeadersAreNamed();
    void elidedItemsAreNamedWhole();
    void hiddenControlsAreNotListed();
    void aboutBoxReadsAsText_data();
    void aboutBoxReadsAsText();
    void aboutBoxIntroducesItself();
    void noFocusWhereTheKeysAreNot_data();
    void noFocusWhereTheKeysAreNot();
    void treeEnteredTellsItsItem();
    void hitGroupOpenedOrClosedIsSpoken();
    void copyAndSizeAreSpoken_data();
    void copyAndSizeAreSpoken();

private:
    void activate();
    void goTo(const QString &p_Reference);
    void zoomTo(int p_Percent);

    std::unique_ptr<MainWindow> m_Window;
    ReaderWidgets m_Reader;
    Announcer *m_Announcer = nullptr;
    GoToField *m_GoTo = nullptr;
};

void TestAccessibility::initTestCase()
{
    // Qt reports to assistive tools only once one has asked; this stands in for one.
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        LUMORIA_MISSING("the platform's accessibility support");
    platform->setActive(true);
    QAccessible::installUpdateHandler(recordUpdate);
    QVERIFY(QAccessible::isActive());

    applyApplicationIdentity();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    m_Window = std::make_unique<MainWindow>();
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
    m_Reader = ReaderWidgets(m_Window.get());
    QVERIFY(m_Reader.isComplete());
    m_Announcer = m_Window->findChild<Announcer *>();
    m_GoTo = m_Window->findChild<GoToField *>();
    QVERIFY(m_Announcer && m_GoTo);
    // The go-to field makes its clear button when first opened.
    m_GoTo->open();
    m_GoTo->dismiss();
}

void TestAccessibility::cleanupTestCase()
{
    m_Window.reset();
    QAccessible::installUpdateHandler(nullptr);
}

void TestAccessibility::controlsWithoutText_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");

    QTest::newRow("help ribbon") << "help_button"
                                 << "About";
    QTest::newRow("minimise ribbon") << "minimize_button"
                                     << "Minimize";
    QTest::newRow("close ribbon") << "close_button"
                                  << "Exit";
    QTest::newRow("previous arrow") << "prev_button"
                                    << "Previous verse";
    QTest::newRow("next arrow") << "next_button"
                                << "Next verse";
    QTest::newRow("book list") << "book_box"
                               << "Books";
    QTest::newRow("chapter and verse tree") << "contents_list"
                                            << "Chapters and verses";
    QTest::newRow("search field") << "search_edit"
                                  << "Search";
    QTest::newRow("search hits") << "found_tree"
                                 << "Search results";
    QTest::newRow("go-to field") << "goto_edit"
                                 << "Go to";
    QTest::newRow("go-to field's clear button") << "goto_clear"
                                                << "Clear";
    // A stop of the Tab order, for the keys that scroll the verse.
    QTest::newRow("verse page") << "scrollArea"
                                << "Verse";
}

// A control that shows only a picture, or whose caption is not tied to it, still tells a
// screen reader what it is and what it does.
void TestAccessibility::controlsWithoutText()
{
    QFETCH(QString, object);
    QFETCH(QString, name);

    auto *control = m_Window->findChild<QWidget *>(object);
    QVERIFY(control);
    QCOMPARE(accessibleText(control, QAccessible::Name), name);
    const QString description = accessibleText(control, QAccessible::Description);
    QVERIFY2(description.size() > name.size(), qPrintable(description));
}

void TestAccessibility::verseIsSpokenWhenItChanges_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("next arrow") << 0;
    QTest::newRow("previous arrow, into the book before") << 1;
    QTest::newRow("verse chosen in the tree") << 2;
    QTest::newRow("book chosen in the list") << 3;
    QTest::newRow("search hit shown") << 4;
    QTest::newRow("reference gone to") << 5;
    QTest::newRow("reference gone to, current already, a hit shown") << 6;
}

// Each new verse is spoken once, its reference and then its words, from wherever it came, and
// the focus stays where the reader was.
void TestAccessibility::verseIsSpokenWhenItChanges()
{
    QFETCH(int, action);

    m_Reader.bookBox->setCurrentRow(0);
    clickRow(m_Reader.bookBox, 42); // John, at 1:1
    const QString shownBefore = m_Reader.name->text();
    if (action == 6) {
        m_Reader.searchEdit->setText(QStringLiteral("Jesus wept"));
        QTRY_VERIFY(m_Reader.found->topLevelItemCount() > 0);
        m_Reader.found->expandAll();
        clickItem(m_Reader.found, m_Reader.found->topLevelItem(0)->child(0)->child(0));
    }
    QWidget *focused = QApplication::focusWidget();
    updates.clear();

    switch (action) {
    case 0:
        m_Reader.next->click();
        break;
    case 1:
        m_Reader.prev->click();
        break;
    case 2: {
        QTreeWidgetItem *chapter = m_Reader.contents->topLevelItem(2);
        m_Reader.contents->expandItem(chapter);
        clickItem(m_Reader.contents, chapter->child(15));
        focused = m_Reader.contents;
        break;
    }
    case 3:
        clickRow(m_Reader.bookBox, 18); // Psalms
        break;
    case 4: {
        m_Reader.searchEdit->setText(QStringLiteral("Jesus wept"));
        QTRY_VERIFY(m_Reader.found->topLevelItemCount() > 0);
        QTreeWidgetItem *hit = m_Reader.found->topLevelItem(0)->child(0)->child(0);
        m_Reader.found->expandAll();
        updates.clear();
        clickItem(m_Reader.found, hit);
        focused = m_Reader.found;
        break;
    }
    default:
        emit m_GoTo->referenceEntered(action == 5 ? QStringLiteral("jn 3:16")
                                                  : QStringLiteral("jn 1:1"));
    }

    const QString reference = m_Reader.name->text();
    // A shown hit has its matches marked up; the words are what is spoken.
    const QString text = QTextDocumentFragment::fromHtml(m_Reader.text->text()).toPlainText();
    QVERIFY(!text.isEmpty());
    if (action != 6)
        QVERIFY2(reference != shownBefore, qPrintable(reference));
    // A click also moves the focus into the tree, which is spoken with the item current then.
    const QStringList said = spoken();
    const QString verse = reference + QLatin1String(". ") + text;
    QCOMPARE(said.count(verse), 1);
    QCOMPARE(said.last(), verse);
    QCOMPARE(said.size(), action == 2 || action == 4 ? 2 : 1);
    QCOMPARE(QApplication::focusWidget(), focused);
    m_Reader.searchEdit->clear();
}

// As the window system gives the window back its activation after a box of its own.
void TestAccessibility::activate()
{
    QApplication::setActiveWindow(m_Window.get());
    QTRY_VERIFY(m_Window->isActiveWindow());
}

void TestAccessibility::goTo(const QString &p_Reference)
{
    emit m_GoTo->referenceEntered(p_Reference);
}

void TestAccessibility::zoomTo(int p_Percent)
{
    QTest::keySequence(m_Window.get(), QKeySequence(QStringLiteral("Ctrl+0")));
    const QVector<int> steps = {100, 110, 125, 150, 175, 200, 250, 300};
    for (int i = 0; i < steps.indexOf(p_Percent); ++i)
        QTest::keySequence(m_Window.get(), QKeySequence(QStringLiteral("Ctrl++")));
}

void TestAccessibility::eachMoveWritesAndSpeaksOnce_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("move"); // a reference to go to, "hit" or "next"
    QTest::addColumn<QString>("reached");
    QTest::addColumn<int>("times"); // the page written and the verse told

    for (int percent : {100, 300}) {
        auto row = [percent](const char *p_Name) -> QTestData & {
            return QTest::addRow("%s at %d%%", p_Name, percent) << percent;
        };
        row("go-to into another book") << "Genesis 1:1"
                                       << "jn 3:16"
                                       << "John 3:16" << 1;
        row("go-to a long name") << "Genesis 1:1"
                                 << "1 thess 4:13"
                                 << "1 Thessalonians 4:13" << 1;
        row("go-to the verse shown") << "1 Thessalonians 4:13"
                                     << "1 thess 4:13"
                                     << "1 Thessalonians 4:13" << 0;
        row("Enter on a hit with a long word") << "Genesis 1:1"
                                               << "hit"
                                               << "Isaiah 8:1" << 1;
        row("step within a chapter") << "Isaiah 8:1"
                                     << "next"
                                     << "Isaiah 8:2" << 1;
        row("step into another book") << "Genesis 50:26"
                                      << "next"
                                      << "Exodus 1:1" << 1;
    }
}

// However the reader moves, the page is written once and the verse spoken once, without a
// verse on the way; a move to the verse already shown writes and says nothing.
void TestAccessibility::eachMoveWritesAndSpeaksOnce()
{
    QFETCH(int, percent);
    QFETCH(QString, from);
    QFETCH(QString, move);
    QFETCH(QString, reached);
    QFETCH(int, times);

    auto *page = m_Window->findChild<VersePage *>();
    QVERIFY(page);
    zoomTo(percent);
    goTo(from);
    QCOMPARE(page->reference(), from);
    if (move == QLatin1String("hit")) {
        m_Reader.searchEdit->setText(QStringLiteral("Mahershalalhashbaz"));
        QTRY_VERIFY(m_Reader.found->topLevelItemCount() > 0);
        QTreeWidgetItem *hit =
            m_Reader.found->findItems(reached, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(hit);
        m_Reader.found->setFocus();
        m_Reader.found->setCurrentItem(hit);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QSignalSpy writes(page, SIGNAL(shown()));
    updates.clear();

    if (move == QLatin1String("hit"))
        QTest::keyClick(m_Reader.found, Qt::Key_Return);
    else if (move == QLatin1String("next"))
        m_Reader.next->click();
    else
        goTo(move);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QCOMPARE(page->reference(), reached);
    QCOMPARE(m_Reader.contents->currentItem()->text(0), reached);
    QCOMPARE(writes.count(), times);
    QCOMPARE(verseTellings(), times);
    m_Reader.searchEdit->clear();
    zoomTo(100);
}

// A verse reached from elsewhere stands in the middle of the tree's rows, with the verses around
// it in view, and only its chapter is open.
void TestAccessibility::reachedVerseStandsMidTree()
{
    goTo(QStringLiteral("Genesis 1:1"));
    goTo(QStringLiteral("Psalm 119:100"));
    QTreeWidget *tree = m_Reader.contents;
    QTreeWidgetItem *current = tree->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text(0), QStringLiteral("Psalm 119:100"));
    const QRect row = tree->visualItemRect(current);
    const int middle = tree->viewport()->height() / 2;
    QVERIFY2(qAbs(row.center().y() - middle) <= row.height(),
             qPrintable(QStringLiteral("row at %1 of %2").arg(row.center().y()).arg(middle * 2)));

    // Within the book: the chapter left is closed.
    goTo(QStringLiteral("Psalm 23:1"));
    int open = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        open += tree->topLevelItem(i)->isExpanded();
    QCOMPARE(open, 1);
    QVERIFY(tree->currentItem()->parent()->isExpanded());
}

void TestAccessibility::searchOutcomeIsSpoken_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("note");
    QTest::newRow("one verse") << "Jesus wept"
                               << "1 verse";
    QTest::newRow("several verses") << "wept"
                                    << "72 verses";
    QTest::newRow("none") << "qqzzqq"
                          << "no verses";
    QTest::newRow("a reference, which the go-to field finds")
        << "John 3:16"
        << "no verses. Ctrl+G goes to John 3:16";
    QTest::newRow("invalid") << "("
                             << "invalid";
    QTest::newRow("too costly") << "((a{1000}){1000}){1000}"
                                << "too costly";
}

// The note the search ends with is spoken once the typing pauses, the last one only, and the
// focus stays in the field.
void TestAccessibility::searchOutcomeIsSpoken()
{
    QFETCH(QString, pattern);
    QFETCH(QString, note);

    m_Reader.searchEdit->setFocus();
    m_Reader.searchEdit->clear();
    QTest::qWait(2 * Announcer::QuietMs);
    updates.clear();
    QTest::keyClicks(m_Reader.searchEdit, pattern);
    QTRY_COMPARE(spoken(), QStringList{note});
    QTest::qWait(2 * Announcer::QuietMs);
    QCOMPARE(spoken(), QStringList{note});
    QCOMPARE(QApplication::focusWidget(), m_Reader.searchEdit);
    m_Reader.searchEdit->clear();
}

// The message under the go-to field is spoken as it shows, again when Enter is pressed again,
// and the focus stays in the field; the label is named and carries the message.
void TestAccessibility::goToMessageIsSpoken()
{
    auto *message = m_GoTo->findChild<QLabel *>(QStringLiteral("goto_message"));
    QVERIFY(message);
    m_GoTo->open();
    updates.clear();
    QTest::keyClicks(m_GoTo->edit(), QStringLiteral("xyz 3"));
    QTest::keyClick(m_GoTo->edit(), Qt::Key_Return);
    QTest::keyClick(m_GoTo->edit(), Qt::Key_Return);
    const QString said = m_GoTo->message();
    QVERIFY(!said.isEmpty());
    QCOMPARE(spoken(), QStringList{said});
    QCOMPARE(m_Announcer->lastAnnouncement(), said);
    int shows = 0;
    for (const Update &update : qAsConst(updates))
        shows += update.type == QAccessible::ObjectShow && update.role == QAccessible::Notification;
    QCOMPARE(shows, 2);
    QCOMPARE(QApplication::focusWidget(), m_GoTo->edit());
    QCOMPARE(accessibleText(message, QAccessible::Name), QStringLiteral("Go to message"));
    QCOMPARE(accessibleText(message, QAccessible::Description), said);
    m_GoTo->dismiss();
}

void TestAccessibility::fieldIsToldOfBeforeItsSelection_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("Ctrl+F") << true;
    QTest::newRow("Tab") << false;
}

// A field that selects its text as it gets the focus tells of the focus first: a screen reader
// told of the selection first moves there without a word.
void TestAccessibility::fieldIsToldOfBeforeItsSelection()
{
    QFETCH(bool, byShortcut);

    m_Reader.searchEdit->setText(QStringLiteral("wept"));
    m_Reader.contents->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_Reader.contents);
    updates.clear();
    if (byShortcut)
        QTest::keyClick(m_Window.get(), Qt::Key_F, Qt::ControlModifier);
    else
        QTest::keyClick(m_Reader.contents, Qt::Key_Tab);
    QTRY_COMPARE(m_Reader.searchEdit->selectedText(), QStringLiteral("wept"));

    QVector<QAccessible::Event> told;
    for (const Update &update : qAsConst(updates)) {
        if (update.object == m_Reader.searchEdit)
            told << update.type;
    }
    QVERIFY(told.contains(QAccessible::TextSelectionChanged));
    QCOMPARE(told.first(), QAccessible::Focus);
    m_Reader.searchEdit->clear();
}

// Qt lists a tree's hidden header as a column header named by its text, here "1".
void TestAccessibility::treeHeadersAreNamed()
{
    for (QTreeWidget *tree : {m_Reader.contents, m_Reader.found}) {
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(tree);
        QVERIFY(view);
        int headers = 0;
        for (int i = 0; i < view->childCount(); ++i) {
            QAccessibleInterface *child = view->child(i);
            if (child && child->role() == QAccessible::ColumnHeader) {
                ++headers;
                QCOMPARE(child->text(QAccessible::Name), QStringLiteral("Reference"));
            }
        }
        QCOMPARE(headers, 1);
    }
}

// A reference the tree shows cut in the middle ("1 Thessa…ans 4:16") reaches a screen reader whole.
void TestAccessibility::elidedItemsAreNamedWhole()
{
    const QString label = QStringLiteral("1 Thessalonians 4:16");
    m_Reader.bookBox->setCurrentItem(
        m_Reader.bookBox->findItems(QStringLiteral("1 Thessalonians"), Qt::MatchExactly).value(0));
    QTreeWidgetItem *item =
        m_Reader.contents->findItems(label, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QVERIFY(item);
    m_Reader.contents->setCurrentItem(item);
    const QRect row = m_Reader.contents->visualItemRect(item);
    QVERIFY(m_Reader.contents->fontMetrics().horizontalAdvance(label) > row.width());

    int visualRow = 0;
    for (QModelIndex above = m_Reader.contents->indexAbove(m_Reader.contents->currentIndex());
         above.isValid(); above = m_Reader.contents->indexAbove(above))
        ++visualRow;
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(m_Reader.contents);
    QVERIFY(tree && tree->tableInterface());
    QAccessibleInterface *cell = tree->tableInterface()->cellAt(visualRow, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), label);
}

// The bookmark button the form keeps hidden is nowhere a screen reader can find it; the other
// ribbons are.
void TestAccessibility::hiddenControlsAreNotListed()
{
    // The ring drawn around the focused control is no control either, while it shows.
    auto *ring = m_Window->findChild<QWidget *>(QStringLiteral("focus_ring"));
    QVERIFY(ring);
    m_Reader.bookBox->setFocus();
    QTRY_VERIFY(ring->isVisible());

    QSet<QObject *> listed;
    for (QAccessibleInterface *object :
         accessibleTree(QAccessible::queryAccessibleInterface(m_Window.get())))
        listed << object->object();
    QVERIFY(!listed.contains(m_Window->findChild<QWidget *>(QStringLiteral("bookmark_icon"))));
    QVERIFY(!listed.contains(ring));
    for (const char *ribbon : {"help_button", "minimize_button", "close_button"})
        QVERIFY2(listed.contains(m_Window->findChild<QWidget *>(QLatin1String(ribbon))), ribbon);
}

void TestAccessibility::aboutBoxReadsAsText_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");

    QTest::newRow("name") << "name_label"
                          << "Lumoria";
    QTest::newRow("version") << "version_label"
                             << "1.0.0.0";
    QTest::newRow("notice") << "label_2"
                            << "Publisher: " LUMORIA_PUBLISHER_URL;
    QTest::newRow("Close") << "close_button"
                           << "Close";
    QTest::newRow("program icon") << "icon_label"
                                  << "Lumoria icon";
    QTest::newRow("logo") << "date_label"
                          << "Callowby logo";
}

// The box's texts are read as words, without their markup, and its pictures by what they
// show.
void TestAccessibility::aboutBoxReadsAsText()
{
    QFETCH(QString, object);
    QFETCH(QString, name);

    AboutDialog dialog(m_Window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *widget = dialog.findChild<QWidget *>(object);
    QVERIFY(widget);
    QCOMPARE(accessibleText(widget, QAccessible::Name), name);
}

// Opened, the box is spoken with the program's name and version, not its title alone.
void TestAccessibility::aboutBoxIntroducesItself()
{
    AboutDialog dialog(m_Window.get());
    QCOMPARE(accessibleText(&dialog, QAccessible::Description),
             QStringLiteral("Lumoria, version 1.0.0.0"));
}

void TestAccessibility::noFocusWhereTheKeysAreNot_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("move"); // keys, or a reference for the go-to field
    QTest::addColumn<QString>("reached");

    QTest::newRow("Alt+Right in the book list") << "book_box"
                                                << "Alt+Right"
                                                << "John 1:2";
    QTest::newRow("Alt+Left in the search field") << "search_edit"
                                                  << "Alt+Left"
                                                  << "Luke 24:53";
    QTest::newRow("PageDown on the next arrow") << "next_button"
                                                << "PgDown"
                                                << "John 1:2";
    QTest::newRow("Enter in the go-to field, from the book list") << "book_box"
                                                                  << "jn 3:16"
                                                                  << "John 3:16";
}

// A verse reached from elsewhere moves no focus: no tree tells of a focus it does not have, and
// the verse is spoken once, by the announcer, while the focus stays.
void TestAccessibility::noFocusWhereTheKeysAreNot()
{
    QFETCH(QString, focus);
    QFETCH(QString, move);
    QFETCH(QString, reached);

    activate();
    goTo(QStringLiteral("John 1:1"));
    QWidget *focused = m_Window->findChild<QWidget *>(focus);
    QVERIFY(focused);
    focused->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    QTest::qWait(10);
    updates.clear();
    if (move.contains(QLatin1Char(' '))) {
        QTest::keyClick(focused, Qt::Key_G, Qt::ControlModifier);
        QTest::keyClicks(m_GoTo->edit(), move);
        QTest::keyClick(m_GoTo->edit(), Qt::Key_Return);
    } else {
        QTest::keySequence(focused, QKeySequence(move));
    }
    QCOMPARE(m_Reader.name->text(), reached);
    QCOMPARE(QApplication::focusWidget(), focused);

    for (const Update &update : qAsConst(updates)) {
        const bool itemFocus = update.type == QAccessible::Focus && update.child >= 0;
        QVERIFY2(!itemFocus || update.focused, qPrintable(update.name));
    }
    const QString verse = reached + QLatin1String(". ") + m_Reader.text->accessibleName();
    QCOMPARE(spoken().count(verse), 1);
    QCOMPARE(m_Announcer->lastAnnouncement(), verse);
}

// Tabbed into, a tree tells of its current item, after telling of itself.
void TestAccessibility::treeEnteredTellsItsItem()
{
    activate();
    goTo(QStringLiteral("Ruth 2:5"));
    m_Reader.bookBox->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), m_Reader.bookBox);
    updates.clear();
    QTest::keyClick(m_Reader.bookBox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_Reader.contents);
    const auto toldItem = [] {
        for (const Update &update : qAsConst(updates)) {
            if (update.type == QAccessible::Focus && update.child >= 0 && update.focused)
                return update.name;
        }
        return QString();
    };
    QTRY_COMPARE(toldItem(), QStringLiteral("Ruth 2:5"));
    QVERIFY(updates.first().type == QAccessible::Focus && updates.first().child < 0);
}

// The reader opens and closes a book of the hits: each is spoken, as Qt says nothing of it.
void TestAccessibility::hitGroupOpenedOrClosedIsSpoken()
{
    activate();
    m_Reader.searchEdit->setText(QStringLiteral("wept"));
    QTRY_VERIFY(m_Reader.found->isEnabled() && m_Reader.found->topLevelItemCount() > 0);
    QTreeWidgetItem *book = m_Reader.found->topLevelItem(0);
    m_Reader.found->setFocus(Qt::OtherFocusReason);
    m_Reader.found->setCurrentItem(book);
    QTRY_COMPARE(QApplication::focusWidget(), m_Reader.found);
    QTest::qWait(2 * Announcer::QuietMs);
    updates.clear();
    QTest::keyClick(m_Reader.found, Qt::Key_Right);
    QVERIFY(book->isExpanded());
    QCOMPARE(m_Announcer->lastAnnouncement(), book->text(0) + QLatin1String(" expanded"));
    QTest::keyClick(m_Reader.found, Qt::Key_Left);
    QVERIFY(!book->isExpanded());
    QCOMPARE(spoken(), (QStringList{book->text(0) + QLatin1String(" expanded"),
                                    book->text(0) + QLatin1String(" collapsed")}));
    m_Reader.searchEdit->clear();
}

void TestAccessibility::copyAndSizeAreSpoken_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("said");

    QTest::newRow("copy") << "Ctrl+C"
                          << "Copied John 11:35";
    QTest::newRow("larger") << "Ctrl++"
                            << "Text size 110%";
    QTest::newRow("smaller") << "Ctrl+-"
                             << "Text size 90%";
}

void TestAccessibility::copyAndSizeAreSpoken()
{
    QFETCH(QString, keys);
    QFETCH(QString, said);

    activate();
    goTo(QStringLiteral("John 11:35"));
    m_Reader.bookBox->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), m_Reader.bookBox);
    updates.clear();
    QTest::keySequence(m_Reader.bookBox, QKeySequence(keys));
    QCOMPARE(spoken(), QStringList{said});
    QCOMPARE(QApplication::focusWidget(), m_Reader.bookBox);
    zoomTo(100);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
