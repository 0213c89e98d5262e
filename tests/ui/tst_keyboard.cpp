// The reader's keys on the shown window: focus and Tab order, copying the verse, the go-to
// field, stepping keys, opening search hits, Ctrl+F and Esc in the search field.

#include "bibleelement.h"
#include "mainwindow.h"
#include "readerwidgets.h"
#include "scripturedocument.h"
#include "textzoom.h"
#include "versepage.h"

#include <QClipboard>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Drives one shown main window with made-up key and mouse events and checks what the reader would
// meet: the focus, the verse on the page, the clipboard, the marks and the go-to field.
// initTestCase builds the window and reads the scripture data a second time on its own, so
// expected verse texts do not come from the window under test. The cases share that window, so
// state passes from one to the next: most begin with clickVerse to set a known reading position,
// while init closes the go-to field, empties the clipboard and resets the zoom. The search text is
// not reset there, so a case that needs it gone clears it itself. Qt Test runs the cases in the
// order they are declared.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Stays first: it checks the focus as the window opened with it, and the cases after it move
    // the focus.
    void focusAtStartUp();
    void tabOrder();
    void focusShown_data();
    void focusShown();
    void copy_data();
    void copy();
    void copyPartOfVerse();
    void goTo_data();
    void goTo();
    void goToClosedByEsc();
    void goToGivesTheFocusBack_data();
    void goToGivesTheFocusBack();
    void goToShowsVerseAfterHit();
    void goToSaysHowItRead();
    void goToLongPaste();
    void goToLeavesTheVerseInView_data();
    void goToLeavesTheVerseInView();
    void goToMessageGoesWhenTheReaderMovesOn();
    void stepKeys_data();
    void stepKeys();
    void pageKeysPageTheLists_data();
    void pageKeysPageTheLists();
    void searchFieldLeadsToTheHits_data();
    void searchFieldLeadsToTheHits();
    void marksFollowTheSearch_data();
    void marksFollowTheSearch();
    void hitOpened_data();
    void hitOpened();
    void findAndClearSearch();
    void fieldsDoNotGrow_data();
    void fieldsDoNotGrow();
    void verseMenu_data();
    void verseMenu();
    void searchPointsToGoTo_data();
    void searchPointsToGoTo();

private:
    QWidget *widget(const QString &p_Name) const;
    // Sets the focus and checks that it arrived. A failed check returns from this helper to its
    // caller and marks the test as failed.
    void focus(const QString &p_Name);
    void search(const QString &p_Text);
    // The hit of that name at whatever depth of the tree, or null when the tree holds none.
    QTreeWidgetItem *hit(const QString &p_Name) const;
    QString shownVerse() const;
    QString shownReference() const;
    QStringList markedWords() const;
    void selectInVerse(const QString &p_Words);

    // Made without a parent, so owned by the test and deleted in cleanupTestCase.
    MainWindow *m_Window = nullptr;
    // Looked up in the window once, in initTestCase, and used by the cases without further checks.
    ReaderWidgets m_View;
    QLineEdit *m_GoToEdit = nullptr;
    QHash<QString, QString> m_TextOf; // verse texts of the document read on its own
};

void TestKeyboard::initTestCase()
{
    // Serves the parse within this function only. Nothing of the elements is kept past it, as
    // m_TextOf takes the names and texts as strings of its own.
    QObject owner;
    QList<BibleElement *> books;
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &owner, books));
    // Three levels down: books, chapters, verses. Only the verses are entered, each under its full
    // name, so m_TextOf answers to "John 11:35" but not to "John" or "John 11". goTo relies on
    // this to tell a verse from a message.
    for (BibleElement *book : qAsConst(books)) {
        for (BibleElement *chapter : book->elements()) {
            for (BibleElement *verse : chapter->elements())
                m_TextOf.insert(verse->name(), verse->text(0));
        }
    }

    m_Window = new MainWindow;
    m_View = ReaderWidgets(m_Window);
    // Checked here once, before any case uses the widgets in it.
    QVERIFY(m_View.isComplete());
    m_GoToEdit = m_Window->findChild<QLineEdit *>(QStringLiteral("goto_edit"));
    QVERIFY(m_GoToEdit);
    m_Window->show();
    // Active, not merely exposed: QApplication::focusWidget() is null while no window of the
    // program is active, and nearly every case compares it.
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
}

void TestKeyboard::cleanupTestCase()
{
    // If initTestCase stopped before the window was made, the pointer is still null and this does
    // nothing.
    delete m_Window;
}

// Qt Test calls this before each row of a data-driven case too, so rows do not meet each other's
// open field, copied text or zoom.
void TestKeyboard::init()
{
    // Closed by its own key, so that the field goes through its normal closing. A row that failed
    // half way, or one that ends with a message shown, can leave it open.
    if (m_GoToEdit->isVisible())
        QTest::keyClick(m_GoToEdit, Qt::Key_Escape);
    // Without this a copy that did nothing could pass on the text left by the case before.
    QApplication::clipboard()->clear();
    // goToLeavesTheVerseInView goes up to 300%, while verseMenu compares font sizes in pixels that
    // hold one step from the usual size.
    m_Window->findChild<TextZoom *>()->reset();
}

QWidget *TestKeyboard::widget(const QString &p_Name) const
{
    // Null when no widget has the name; focus() uses the result at once, so its names must exist.
    return m_Window->findChild<QWidget *>(p_Name);
}

void TestKeyboard::focus(const QString &p_Name)
{
    // Qt::OtherFocusReason does not make a line edit select its text, as Tab would. copy() depends
    // on that: a selection in the search field would be copied in place of the verse.
    widget(p_Name)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), widget(p_Name));
}

// Hits may come after the text has changed, so they are waited for.
void TestKeyboard::search(const QString &p_Text)
{
    // Setting the same text again makes QLineEdit report no change, so no new search would start.
    // The hits already in the tree are used as they are.
    if (m_View.searchEdit->text() == p_Text)
        return;
    // For texts that have hits only: the wait below wants at least one book in the tree and fails
    // without it. searchFieldLeadsToTheHits therefore sets the field itself for its text that
    // finds nothing.
    m_View.searchEdit->setText(p_Text);
    // The tree is dimmed while the former hits still stand in it.
    QTRY_VERIFY(m_View.found->isEnabled() && m_View.found->topLevelItemCount() > 0);
}

QTreeWidgetItem *TestKeyboard::hit(const QString &p_Name) const
{
    // The hits are nested in the tree under their books, so the search has to be recursive.
    // value(0) gives null for an empty result, where first() would not be allowed.
    return m_View.found->findItems(p_Name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

// The reference shown, or the book and verse current in the lists when they differ from it.
QString TestKeyboard::shownVerse() const
{
    // After a click on a hit the tree stays where the reading was, and the result is "John 11:35
    // shown at Ruth 2:5", which equals no plain reference. With no current item the part after
    // "at" is empty, so a comparison fails there too.
    QTreeWidgetItem *current = m_View.contents->currentItem();
    const QString position = current ? current->text(0) : QString();
    return position == shownReference()
               ? position
               : QStringLiteral("%1 shown at %2").arg(shownReference(), position);
}

// The reference as the page shows it, which may draw it as rich text.
QString TestKeyboard::shownReference() const
{
    // Converted only when the label is set to rich text; in any other format its text is taken
    // letter for letter.
    return m_View.name->textFormat() == Qt::RichText
               ? QTextDocumentFragment::fromHtml(m_View.name->text()).toPlainText()
               : m_View.name->text();
}

// The words of the shown verse that its marks cover.
QStringList TestKeyboard::markedWords() const
{
    auto *page = m_Window->findChild<VersePage *>();
    // Taken in the order of the page's marks and with repeats kept, so two marks on the same
    // letter give two entries, as marksFollowTheSearch expects for "e".
    QStringList words;
    for (const MatchFinder::Span &span : page->marks())
        words << page->text().mid(span.start, span.length);
    return words;
}

// Not on a ribbon, where the first Space would minimise the window.
void TestKeyboard::focusAtStartUp()
{
    QCOMPARE(QApplication::focusWidget(), m_View.bookBox);
}

void TestKeyboard::tabOrder()
{
    // The stops after book_box, ending with book_box again: ten presses of Tab make a full round.
    const QStringList order = {"contents_list", "search_edit", "found_tree",  "scrollArea",
                               "prev_button",   "next_button", "help_button", "minimize_button",
                               "close_button",  "book_box"};
    focus(QStringLiteral("book_box"));
    for (const QString &name : order) {
        // Sent to whatever has the focus, so each step goes on from where the one before it really
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        QVERIFY(QApplication::focusWidget()->isVisible());
    }
    // The round forward ended on book_box, the last of the ten names, so the first step back must
    // reach close_button at index 8, which is size() - 2. Index 0 is contents_list, and -1 stands
    // for the step from there to book_box.
    for (int i = order.size() - 2; i >= -1; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 i >= 0 ? order.at(i) : QStringLiteral("book_box"));
    }
}

// The search field has no row, as focusShown uses it as the place where the focus rests in
// between.
void TestKeyboard::focusShown_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"book_box", "contents_list", "found_tree", "scrollArea", "prev_button",
                             "next_button", "help_button", "minimize_button", "close_button"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The control and what is around it look different with the focus, and as before without it.
void TestKeyboard::focusShown()
{
    QFETCH(QString, name);

    QWidget *control = widget(name);
    // In the window's coordinates and four pixels wider on each side, so a frame drawn around the
    // control by its surroundings counts as well. Cut to the window, as a control at its edge
    // would otherwise reach outside it.
    const QRect area = QRect(control->mapTo(m_Window, QPoint()), control->size())
                           .adjusted(-4, -4, 4, 4)
                           .intersected(m_Window->rect());
    // The search field shows its focus on its own.
    const QString elsewhere = QStringLiteral("search_edit");
    focus(elsewhere);
    // Three pictures of the same area: without the focus, with it, and without it again. The third
    // catches a frame that stays behind when the focus has gone.
    const QImage before = m_Window->grab(area).toImage();
    // Given as Tab would give it, since a widget can draw its focus differently according to the
    // reason.
    control->setFocus(Qt::TabFocusReason);
    const QImage focused = m_Window->grab(area).toImage();
    focus(elsewhere);
    const QImage after = m_Window->grab(area).toImage();

    QVERIFY(focused != before);
    QVERIFY(after == before);
}

// Each row has the focus in another kind of control, because Ctrl+C has to give the whole verse
// from all of these, not just from the page.
void TestKeyboard::copy_data()
{
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("searched"); // and left unselected in the field

    QTest::newRow("shortest, book list") << "John 11:35"
                                         << "book_box"
                                         << "";
    QTest::newRow("longest, tree") << "Esther 8:9"
                                   << "contents_list"
                                   << "";
    QTest::newRow("first, arrow") << "Genesis 1:1"
                                  << "next_button"
                                  << "";
    QTest::newRow("last, ribbon") << "Revelation 22:21"
                                  << "help_button"
                                  << "";
    QTest::newRow("search field") << "Psalm 23:1"
                                  << "search_edit"
                                  << "shepherd";
    QTest::newRow("hits") << "John 11:35"
                          << "found_tree"
                          << "wept";
    QTest::newRow("verse without selection") << "Jude 1:25"
                                             << "text_label"
                                             << "";
}

void TestKeyboard::copy()
{
    QFETCH(QString, verse);
    QFETCH(QString, focus);
    QFETCH(QString, searched);

    // Searched before the verse is clicked, so that the click comes last and decides which verse
    // is on the page.
    if (!searched.isEmpty())
        search(searched);
    QVERIFY(clickVerse(m_View, verse));
    // Ctrl+C in a line edit with a selection copies that selection; with none it has to give the
    // verse.
    m_View.searchEdit->deselect();
    // Written with this-> because QFETCH has declared a local string of the same name, which hides
    // the method.
    this->focus(focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // The reference, a space and the text: for John 11:35 this is "John 11:35 Jesus wept."
    QCOMPARE(QApplication::clipboard()->text(), verse + QLatin1Char(' ') + m_TextOf.value(verse));
}

// Dragged over with the mouse from the verse's first letter, on its first line.
void TestKeyboard::selectInVerse(const QString &p_Words)
{
    QLabel *text = m_View.text;
    // A press inside a selection would drag it instead.
    text->setSelection(0, 0);
    // Measured in the label's own font, so the drag ends where the words end. This works only for
    // words that open the verse and fit on its first line.
    const QFontMetrics metrics(text->font());
    // Half a line down, so that the whole drag stays within the first line.
    const QPoint from(0, metrics.height() / 2);
    const QPoint to(metrics.horizontalAdvance(p_Words), from.y());
    // Not so soon after the click before that it makes a double click.
    QTest::mousePress(text, Qt::LeftButton, Qt::NoModifier, from,
                      QApplication::doubleClickInterval() + 50);
    // A move has no button of its own, hence Qt::NoButton, but names the left one as held. The
    // held button is what makes it a drag that extends the selection.
    QMouseEvent drag(QEvent::MouseMove, to, text->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(text, &drag);
    QTest::mouseRelease(text, Qt::LeftButton, Qt::NoModifier, to);
}

// A selection of the reader's own is copied as it is: in the search field and in the verse.
void TestKeyboard::copyPartOfVerse()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("John 11:35")));
    QLabel *text = m_View.text;
    selectInVerse(QStringLiteral("Jesus"));
    QCOMPARE(text->selectedText(), QStringLiteral("Jesus"));

    // Sent to the widget that has the focus after the drag, as the reader's own key would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Jesus"));

    search(QStringLiteral("wept"));
    focus(QStringLiteral("search_edit"));
    // Two letters from index 1 of "wept": "ep". Set after the focus, so that entering the field
    // cannot change it.
    m_View.searchEdit->setSelection(1, 2);
    QTest::keyClick(m_View.searchEdit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ep"));
}

void TestKeyboard::goTo_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // then the verse after it, or the message
    QTest::addColumn<QString>("after");

    QTest::newRow("John 3:16") << "Ctrl+G"
                               << "Jn 3:16"
                               << "John 3:16"
                               << "John 3:17";
    // A chapter without a verse goes to its first verse, and the name needs neither spaces nor
    // capitals: "1cor13" is 1 Corinthians 13:1.
    QTest::newRow("Ctrl+L") << "Ctrl+L"
                            << "1cor13"
                            << "1 Corinthians 13:1"
                            << "1 Corinthians 13:2";
    // In a book of one chapter the number is taken as the verse: "jude 25" is Jude 1:25. As that
    // is the last verse of its book, the arrow Next must cross into Revelation.
    QTest::newRow("one-chapter book") << "Ctrl+G"
                                      << "jude 25"
                                      << "Jude 1:25"
                                      << "Revelation 1:1";
    // The current verse is asked for, so the tree's current item has no need to change, and the
    // field must still close as after any other verse.
    QTest::newRow("the verse already current") << "Ctrl+G"
                                               << "Ruth 2:5"
                                               << "Ruth 2:5"
                                               << "Ruth 2:6";
    // This row and the two after it cannot be followed. The verse shown stays the Ruth 2:5 that
    // goTo starts from, and the last column is the message.
    QTest::newRow("ambiguous") << "Ctrl+G"
                               << "Ph 2"
                               << "Ruth 2:5"
                               << "\u201cPh\u201d could be Philippians or Philemon";
    QTest::newRow("past the end") << "Ctrl+L"
                                  << "Gen 51"
                                  << "Ruth 2:5"
                                  << "Genesis has 50 chapters";
    QTest::newRow("unreadable") << "Ctrl+G"
                                << "3:16"
                                << "Ruth 2:5"
                                << "Type the book’s name too, such as John 3:16";
}

// Going there makes the verse the reading position, as clicking its book and verse does, so
// the arrows go on from it; what cannot be read leaves the verse and says why in the field.
void TestKeyboard::goTo()
{
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, after);

    // A fixed starting verse, so that a reference that was not followed is seen by Ruth 2:5 still
    // standing there.
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    QTest::keySequence(m_Window, QKeySequence(keys));
    QVERIFY(m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_GoToEdit);
    QTest::keyClicks(m_GoToEdit, typed);
    QTest::keyClick(m_GoToEdit, Qt::Key_Return);
    QCOMPARE(shownVerse(), shown);

    auto *message = m_Window->findChild<QLabel *>(QStringLiteral("goto_message"));
    QVERIFY(message);
    // Tells the two kinds of row apart by the last column. "John 3:17" is a key of m_TextOf and so
    // a verse to step to; "Genesis has 50 chapters" has spaces too but is no key, and so is a
    // message.
    if (!after.contains(QLatin1Char(' ')) || !m_TextOf.contains(after)) {
        QVERIFY(m_GoToEdit->isVisible());
        QCOMPARE(message->text(), after);
        QVERIFY(message->isVisible());
        // The first change to the text takes the message away, as it spoke of the text before.
        QTest::keyClick(m_GoToEdit, Qt::Key_Backspace);
        QVERIFY(!message->isVisible());
        return;
    }
    QVERIFY(!m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_View.contents);
    // Cut at the last space, not the first, because a book's name can hold spaces itself: "1
    // Corinthians 13:1" leaves "1 Corinthians".
    QCOMPARE(m_View.bookBox->currentItem()->text(), shown.left(shown.lastIndexOf(' ')));
    // Next steps from the reading position, so this shows that the verse became that position and
    // was not merely put on the page.
    QTest::mouseClick(m_View.next, Qt::LeftButton);
    QCOMPARE(shownVerse(), after);
}

void TestKeyboard::goToClosedByEsc()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    focus(QStringLiteral("contents_list"));
    QTest::keyClick(m_View.contents, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(m_GoToEdit, QStringLiteral("Jn 3:16"));
    QTest::keyClick(m_GoToEdit, Qt::Key_Escape);
    QVERIFY(!m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_View.contents);
    // The reference had been typed in full, but without Enter it must not be followed.
    QCOMPARE(shownVerse(), QStringLiteral("Ruth 2:5"));

    // Opened again, it starts from the text left in it, selected to be typed over.
    QTest::keyClick(m_View.contents, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(m_GoToEdit->selectedText(), QStringLiteral("Jn 3:16"));
}

void TestKeyboard::goToGivesTheFocusBack_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("closing"); // what is typed before the key that closes it
    QTest::addColumn<int>("key");

    for (const char *focus : {"book_box", "contents_list", "search_edit", "found_tree",
                              "scrollArea", "next_button", "help_button"}) {
        QTest::addRow("%s, Esc", focus) << focus << "Jn 3:16" << int(Qt::Key_Escape);
        QTest::addRow("%s, Enter", focus) << focus << "Jn 3:16" << int(Qt::Key_Return);
    }
    // The only row with two parts: the text is entered first and brings up a message, and then Esc
    // has to close the field with the message in it.
    QTest::newRow("search field, Esc after a message") << "search_edit"
                                                       << "xyz 3, Return" << int(Qt::Key_Escape);
}

// Wherever the reader was before Ctrl+G, the focus is back there once the field closes, and the
// search is as it was: an Esc then reflexively pressed keeps it.
void TestKeyboard::goToGivesTheFocusBack()
{
    QFETCH(QString, focus);
    QFETCH(QString, closing);
    QFETCH(int, key);

    // Something must stand in the search field, or the last check, that Esc keeps it, would prove
    // nothing.
    search(QStringLiteral("wept"));
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    this->focus(focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), m_GoToEdit);
    // "Jn 3:16" gives one part and is followed by the closing key alone. "xyz 3, Return" gives
    // two, and the second only says that Return is pressed before it; its wording is not read.
    const QStringList typed = closing.split(QStringLiteral(", "));
    QTest::keyClicks(m_GoToEdit, typed.first());
    if (typed.size() > 1)
        QTest::keyClick(m_GoToEdit, Qt::Key_Return);
    QTest::keyClick(m_GoToEdit, Qt::Key(key));
    QVERIFY(!m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), widget(focus));

    // Goes to the control that got the focus back, the search field among them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(m_View.searchEdit->text(), QStringLiteral("wept"));
}

// A hit shown by a click leaves the reading position; going to that position shows it again.
void TestKeyboard::goToShowsVerseAfterHit()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    search(QStringLiteral("wept"));
    clickItem(m_View.found, hit(QStringLiteral("John 11:35")));
    // The page shows the hit while the tree still stands at Ruth 2:5.
    QCOMPARE(shownVerse(), QStringLiteral("John 11:35 shown at Ruth 2:5"));

    QTest::keyClick(m_Window, Qt::Key_G, Qt::ControlModifier);
    // The tree is already at this verse, so its current item does not change; the page must come
    // back to it all the same.
    QTest::keyClicks(m_GoToEdit, QStringLiteral("ruth 2:5"));
    QTest::keyClick(m_GoToEdit, Qt::Key_Return);
    QCOMPARE(shownVerse(), QStringLiteral("Ruth 2:5"));
}

// A reading that is not plain goes there and says how it read the text under the field, which
// keeps the focus until Esc; the arrows then go on from the verse it went to.
void TestKeyboard::goToSaysHowItRead()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    focus(QStringLiteral("contents_list"));
    QTest::keyClick(m_View.contents, Qt::Key_G, Qt::ControlModifier);
    // Not plain in two ways: the book's name is misspelt and the verses are a list. The message
    // below has a part for each, joined by a semicolon.
    QTest::keyClicks(m_GoToEdit, QStringLiteral("Galations 5:22, 23"));
    QTest::keyClick(m_GoToEdit, Qt::Key_Return);
    QCOMPARE(shownVerse(), QStringLiteral("Galatians 5:22"));
    auto *message = m_Window->findChild<QLabel *>(QStringLiteral("goto_message"));
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("Read \u201cGalations\u201d as Galatians; "
                                             "Galatians 5:22 (first of a list)"));
    QCOMPARE(QApplication::focusWidget(), m_GoToEdit);

    QTest::keyClick(m_GoToEdit, Qt::Key_Escape);
    QVERIFY(!m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_View.contents);
    // Goes on from 5:22, the first verse of the list, to 5:23.
    QTest::mouseClick(m_View.next, Qt::LeftButton);
    QCOMPARE(shownVerse(), QStringLiteral("Galatians 5:23"));
}

// Ten thousand pasted characters: the message quotes a few of them and fits under the field.
void TestKeyboard::goToLongPaste()
{
    QTest::keyClick(m_Window, Qt::Key_G, Qt::ControlModifier);
    // Pasted rather than typed key by key. The length is below the 32767 characters a QLineEdit
    // takes by default, so the check that follows finds all ten thousand.
    QApplication::clipboard()->setText(QString(10000, QLatin1Char('x')));
    QTest::keyClick(m_GoToEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_GoToEdit->text().size(), 10000);
    QTest::keyClick(m_GoToEdit, Qt::Key_Return);

    auto *message = m_Window->findChild<QLabel *>(QStringLiteral("goto_message"));
    QVERIFY(message && message->isVisible());
    QVERIFY2(message->text().size() < 80, qPrintable(message->text()));
    // A screen reader is given the same words as those shown.
    QCOMPARE(message->accessibleDescription(), message->text());
    auto *field = m_GoToEdit->parentWidget();
    // The message must end inside the field's frame, ask for no more width than the frame has, and
    // take at most three lines.
    QVERIFY(message->geometry().right() <= field->contentsRect().right());
    QVERIFY(message->sizeHint().width() <= field->width());
    QVERIFY(message->height() <= 3 * message->fontMetrics().lineSpacing());
}

void TestKeyboard::goToLeavesTheVerseInView_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("typed"); // and entered, unless empty
    QTest::addColumn<QString>("shown");

    // Each text that is entered here brings up a message, and the rows with an empty text have the
    // field merely open. Both are tried at the usual size and at 300%, where the type leaves the
    // least room.
    for (int percent : {100, 300}) {
        QTest::addRow("open, at %d%%", percent) << percent << ""
                                                << "Ruth 2:5";
        QTest::addRow("a misspelling read, at %d%%", percent) << percent << "Mathew 5:3"
                                                              << "Matthew 5:3";
        QTest::addRow("a list, long name, at %d%%", percent) << percent << "1 Thess 4:16, 17"
                                                             << "1 Thessalonians 4:16";
        QTest::addRow("a range, at %d%%", percent) << percent << "Gal 5:22-23"
                                                   << "Galatians 5:22";
        QTest::addRow("nothing found, at %d%%", percent) << percent << "xyz 3"
                                                         << "Ruth 2:5";
    }
}

// Open, and with a message under it, the field leaves the reference and the verse's first line
// in view.
void TestKeyboard::goToLeavesTheVerseInView()
{
    QFETCH(int, percent);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    auto *zoom = m_Window->findChild<TextZoom *>();
    zoom->reset();
    // Steps up from the usual size. The loop ends only when the percentage is reached, so a row
    // must not ask for more than the zoom can give.
    while (zoom->percent() < percent)
        zoom->zoomIn();
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    QTest::keyClick(m_View.contents, Qt::Key_G, Qt::ControlModifier);
    if (!typed.isEmpty()) {
        QTest::keyClicks(m_GoToEdit, typed);
        QTest::keyClick(m_GoToEdit, Qt::Key_Return);
    }
    // Layout requests are posted, and carrying one out can post another for the widget around it.
    // Three rounds let them settle before positions are measured.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(shownReference(), shown);
    auto *field = m_GoToEdit->parentWidget();
    QVERIFY(field->isVisible());
    // isHidden() tells whether the label itself was hidden, whatever the state of the widgets
    // around it.
    QCOMPARE(!m_Window->findChild<QLabel *>(QStringLiteral("goto_message"))->isHidden(),
             !typed.isEmpty());

    QWidget *around = field->parentWidget();
    // Brings a rectangle from its own widget's coordinates into those of the field's parent, where
    // field->geometry() is given, so the two can be compared. mapTo needs that parent to be an
    // ancestor of the widget.
    const auto placed = [around](QWidget *p_Widget, const QRect &p_Rect) {
        return QRect(p_Widget->mapTo(around, p_Rect.topLeft()), p_Rect.size());
    };
    const QRect reference = placed(m_View.name, m_View.name->contentsRect());
    const QFontMetrics text(m_View.text->font());
    // The label's full width and one line's height, starting below its margin.
    const QRect firstLine = placed(
        m_View.text, QRect(0, m_View.text->margin(), m_View.text->width(), text.lineSpacing()));
    auto *page = m_Window->findChild<QWidget *>(QStringLiteral("scrollArea"));
    // Being clear of the field is not enough: a line scrolled out of the page would be clear of it
    // too. So both parts must also lie inside the visible area.
    const QRect shownPage = placed(page, page->rect());
    for (const QRect &part : {reference, firstLine}) {
        QVERIFY2(!part.intersects(field->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 under the field at %5")
                                .arg(part.x())
                                .arg(part.y())
                                .arg(part.width())
                                .arg(part.height())
                                .arg(field->y())));
        QVERIFY(shownPage.contains(part));
    }
    QTest::keyClick(m_GoToEdit, Qt::Key_Escape);
}

// How a reference was read stays until the reader moves on from the verse it went to.
void TestKeyboard::goToMessageGoesWhenTheReaderMovesOn()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    QTest::keyClick(m_View.contents, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(m_GoToEdit, QStringLiteral("Mathew 5:3"));
    QTest::keyClick(m_GoToEdit, Qt::Key_Return);
    QVERIFY(m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_GoToEdit);

    // The step is made from within the go-to field, which has kept the focus for its message. It
    // has to move to the next verse, close the field and give the focus back in one go.
    QTest::keyClick(m_GoToEdit, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(shownVerse(), QStringLiteral("Matthew 5:4"));
    QVERIFY(!m_GoToEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_View.contents);
}

void TestKeyboard::stepKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");

    // Held as int, so the columns need no type registered for the enums; stepKeys casts them back.
    const int alt = Qt::AltModifier;
    const int none = Qt::NoModifier;
    QTest::newRow("Alt+Right, book list") << "book_box" << int(Qt::Key_Right) << alt << "Ruth 2:6";
    QTest::newRow("Alt+Left, tree") << "contents_list" << int(Qt::Key_Left) << alt << "Ruth 2:4";
    QTest::newRow("Alt+Right, search field")
        << "search_edit" << int(Qt::Key_Right) << alt << "Ruth 2:6";
    QTest::newRow("Alt+Left, hits") << "found_tree" << int(Qt::Key_Left) << alt << "Ruth 2:4";
    // Among the hits and on the arrows the page keys step by a verse; in the search field they
    // leave the verse alone, so its rows expect Ruth 2:5. The book list and the tree page their
    // own rows, which pageKeysPageTheLists checks.
    QTest::newRow("PageUp, hits") << "found_tree" << int(Qt::Key_PageUp) << none << "Ruth 2:4";
    QTest::newRow("PageDown, arrow")
        << "prev_button" << int(Qt::Key_PageDown) << none << "Ruth 2:6";
    QTest::newRow("PageDown, search field")
        << "search_edit" << int(Qt::Key_PageDown) << none << "Ruth 2:5";
    QTest::newRow("PageUp, search field")
        << "search_edit" << int(Qt::Key_PageUp) << none << "Ruth 2:5";
}

void TestKeyboard::stepKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);

    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    this->focus(focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shownVerse(), shown);
    // Stepping must not take the reader out of the control the key was pressed in.
    QCOMPARE(QApplication::focusWidget(), widget(focus));
}

void TestKeyboard::pageKeysPageTheLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");

    QTest::newRow("PageDown, book list") << "book_box" << int(Qt::Key_PageDown);
    QTest::newRow("PageUp, book list") << "book_box" << int(Qt::Key_PageUp);
    QTest::newRow("PageDown, tree") << "contents_list" << int(Qt::Key_PageDown);
    QTest::newRow("PageUp, tree") << "contents_list" << int(Qt::Key_PageUp);
}

// In the book list and the verse tree the page keys move a page of rows, as in any list; the
// verse shown follows the list as its current row moves.
void TestKeyboard::pageKeysPageTheLists()
{
    QFETCH(QString, list);
    QFETCH(int, key);

    // Far enough from both ends of either list for a page of rows in each direction.
    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:12")));
    // The base class of both the book list and the tree, so one body serves the two.
    auto *view = qobject_cast<QAbstractItemView *>(widget(list));
    QVERIFY(view);
    // Rows of the list from its top to its current one.
    const auto rowOf = [view](const QModelIndex &p_Index) {
        // In a list the row number is the position already. In a tree row() counts among the items
        // of one parent only, so positions in different chapters could not be compared.
        auto *tree = qobject_cast<QTreeView *>(view);
        if (!tree)
            return p_Index.row();
        int row = 0;
        // indexAbove goes to the row displayed above, across chapters and books, and gives an
        // invalid index at the top. The number of steps is the position.
        for (QModelIndex above = tree->indexAbove(p_Index); above.isValid();
             above = tree->indexAbove(above))
            ++row;
        return row;
    };
    const int before = rowOf(view->currentIndex());
    focus(list);
    QTest::keyClick(view, Qt::Key(key));
    const int moved = rowOf(view->currentIndex()) - before;
    // More than one row, since a move by exactly one would be a step and not a page.
    QVERIFY2(key == Qt::Key_PageDown ? moved > 1 : moved < -1, qPrintable(QString::number(moved)));
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY2(!shownVerse().contains(QLatin1String(" shown at ")), qPrintable(shownVerse()));
    // A book chosen in the list shows its opening, such as "Ruth 1:1".
    if (view == m_View.bookBox)
        QCOMPARE(m_View.name->text(), m_View.bookBox->currentItem()->text() + " 1:1");
}

void TestKeyboard::searchFieldLeadsToTheHits_data()
{
    QTest::addColumn<QString>("searched");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leads");

    QTest::newRow("Down") << "wept" << int(Qt::Key_Down) << int(Qt::NoModifier) << true;
    QTest::newRow("Return") << "wept" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The Enter of the number pad is a key of its own and comes with the keypad modifier; both
    // have to work.
    QTest::newRow("Enter") << "wept" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Down, no hits") << "qqzzqq" << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
}

// Down or Enter in the search field goes on to the first hit's book; the verse stays.
void TestKeyboard::searchFieldLeadsToTheHits()
{
    QFETCH(QString, searched);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, leads);

    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    // Set directly, as search() waits for hits and one row has none.
    m_View.searchEdit->setText(searched);
    auto *status = m_View.searchEdit->findChild<QLabel *>(QStringLiteral("search_status"));
    // Waits for a finished count, which ends in "verses" with hits and in "no verses" without. A
    // text that reads as a reference would not do here, as its note goes on after that word.
    QTRY_VERIFY(status && status->text().endsWith(QLatin1String("verses")));
    focus(QStringLiteral("search_edit"));
    QTest::keyClick(m_View.searchEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (leads) {
        QCOMPARE(QApplication::focusWidget(), m_View.found);
        // The book itself is made current, not a verse below it, so no hit is opened yet.
        QCOMPARE(m_View.found->currentItem(), m_View.found->topLevelItem(0));
        QCOMPARE(m_View.found->currentItem()->text(0), QStringLiteral("Genesis"));
    } else {
        QCOMPARE(QApplication::focusWidget(), m_View.searchEdit);
    }
    QCOMPARE(shownVerse(), QStringLiteral("Ruth 2:5"));
    // The next row may search for the same word, which would be no change if it were still in the
    // field.
    m_View.searchEdit->clear();
}

void TestKeyboard::marksFollowTheSearch_data()
{
    QTest::addColumn<bool>("byEnter"); // or shown by a click
    QTest::newRow("hit shown") << false;
    QTest::newRow("hit made the reading position") << true;
}

// As the search text changes, the hit's marks follow it, go where it finds nothing to mark, and
// come back with a text that matches again.
void TestKeyboard::marksFollowTheSearch()
{
    QFETCH(bool, byEnter);

    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    search(QStringLiteral("wept"));
    QTreeWidgetItem *item = hit(QStringLiteral("John 11:35"));
    QVERIFY(item);
    // Return makes the hit the reading position, a click only shows it. The marks must follow the
    // search in both states.
    if (byEnter) {
        focus(QStringLiteral("found_tree"));
        m_View.found->setCurrentItem(item);
        QTest::keyClick(m_View.found, Qt::Key_Return);
    } else {
        clickItem(m_View.found, item);
    }
    QCOMPARE(markedWords(), QStringList{"wept"});

    // Tried in this order on "Jesus wept.": capitals do not matter, the two texts with no match
    // take the marks away, "e" brings them back on both of its letters, and "esus w" runs across
    // two words as one mark.
    const QList<QPair<QString, QStringList>> texts = {
        {"JESUS", {"Jesus"}}, {"qqzzqq", {}}, {"(", {}}, {"e", {"e", "e"}}, {"esus w", {"esus w"}}};
    for (const auto &text : texts) {
        m_View.searchEdit->setText(text.first);
        // Waited for, as the marks may change some time after the text does.
        QTRY_COMPARE(markedWords(), text.second);
    }
    // Even the texts that match nothing must leave the hit on the page.
    QCOMPARE(m_View.name->text(), QStringLiteral("John 11:35"));
    m_View.searchEdit->clear();
    // The next case clicks its verse, which a hit left shown would hide.
    m_View.bookBox->setCurrentRow(0);
}

void TestKeyboard::hitOpened_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after"); // the arrow Next

    // A click leaves the reading position at Ruth 2:5, so Next gives Ruth 2:6. The other ways move
    // the position to the hit, and Next gives John 11:36.
    QTest::newRow("click shows only") << "click"
                                      << "John 11:35 shown at Ruth 2:5"
                                      << "Ruth 2:6";
    QTest::newRow("double click") << "double click"
                                  << "John 11:35"
                                  << "John 11:36";
    QTest::newRow("Return") << "Return"
                            << "John 11:35"
                            << "John 11:36";
    QTest::newRow("Enter") << "Enter"
                           << "John 11:35"
                           << "John 11:36";
}

void TestKeyboard::hitOpened()
{
    QFETCH(QString, how);
    QFETCH(QString, shown);
    QFETCH(QString, after);

    QVERIFY(clickVerse(m_View, QStringLiteral("Ruth 2:5")));
    search(QStringLiteral("wept"));
    QTreeWidgetItem *item = hit(QStringLiteral("John 11:35"));
    QVERIFY(item);
    // Brings the hit into view, opening the book and chapter above it if they are closed. Only
    // then does its rectangle give a point that can be clicked.
    m_View.found->scrollToItem(item);
    const QPoint centre = m_View.found->visualItemRect(item).center();
    if (how == QLatin1String("click")) {
        // The viewport takes the mouse in an item view, and visualItemRect is in its coordinates.
        QTest::mouseClick(m_View.found->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    } else if (how == QLatin1String("double click")) {
        QTest::mouseDClick(m_View.found->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    } else {
        focus(QStringLiteral("found_tree"));
        m_View.found->setCurrentItem(item);
        QTest::keyClick(m_View.found,
                        how == QLatin1String("Enter") ? Qt::Key_Enter : Qt::Key_Return,
                        how == QLatin1String("Enter") ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QCOMPARE(shownVerse(), shown);
    // Shown, or made the reading position, a hit is marked as one.
    QCOMPARE(markedWords(), QStringList{"wept"});
    QTest::mouseClick(m_View.next, Qt::LeftButton);
    QCOMPARE(shownVerse(), after);
    // The verse stepped to is no hit, so no marks of the one before may stay.
    QCOMPARE(markedWords(), QStringList());

    // Enter on a book or chapter of the hits opens it instead.
    QTreeWidgetItem *book = m_View.found->topLevelItem(0);
    // Closed first, so that it can only be Return that has opened it.
    book->setExpanded(false);
    m_View.found->setCurrentItem(book);
    focus(QStringLiteral("found_tree"));
    QTest::keyClick(m_View.found, Qt::Key_Return);
    QVERIFY(book->isExpanded());
    QCOMPARE(shownVerse(), after);
}

void TestKeyboard::findAndClearSearch()
{
    search(QStringLiteral("wept"));
    focus(QStringLiteral("contents_list"));
    QTest::keyClick(m_View.contents, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), m_View.searchEdit);
    // Selected as a whole, so that typing replaces the former search.
    QCOMPARE(m_View.searchEdit->selectedText(), QStringLiteral("wept"));

    // Esc goes back to the reading and keeps the search.
    QTest::keyClick(m_View.searchEdit, Qt::Key_Escape);
    QCOMPARE(m_View.searchEdit->text(), QStringLiteral("wept"));
    QCOMPARE(QApplication::focusWidget(), m_View.contents);
    QVERIFY(m_Window->isVisible());

    // The field's own clear button empties it.
    auto *clear = m_View.searchEdit->findChild<QToolButton *>(QStringLiteral("search_clear"));
    QVERIFY(clear);
    QTRY_VERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(m_View.searchEdit->text(), QString());
    QTRY_VERIFY(!clear->isVisible());
}

void TestKeyboard::fieldsDoNotGrow_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("leave"); // with Esc after each paste, or stay in the field

    QTest::newRow("search field, left and entered again") << "search_edit" << true;
    QTest::newRow("search field, staying in it") << "search_edit" << false;
    QTest::newRow("go-to field, closed and opened again") << "goto_edit" << true;
    QTest::newRow("go-to field, staying open") << "goto_edit" << false;
}

// Pasted over again and again, each time entered with Ctrl+F or Ctrl+G: a field's history holds
// only the last paste, however long the session, and an emptied field starts a new one.
void TestKeyboard::fieldsDoNotGrow()
{
    QFETCH(QString, field);
    QFETCH(bool, leave);

    auto *edit = qobject_cast<QLineEdit *>(widget(field));
    QVERIFY(edit);
    // Chooses the shortcut that enters the field under test: Ctrl+F or Ctrl+G.
    const bool search = edit == m_View.searchEdit;
    // Put back at the end, so the cases after this one do not meet three thousand letters in the
    // field.
    const QString before = edit->text();
    // Begins outside both fields, so the first shortcut really has to enter one.
    focus(QStringLiteral("contents_list"));
    for (int cycle = 0; cycle < 40; ++cycle) {
        QTest::keyClick(QApplication::focusWidget(), search ? Qt::Key_F : Qt::Key_G,
                        Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), edit);
        // The letter changes with each round, so a text tells which paste it came from: round 38
        // gives 'm' and round 39, the last, gives 'n'.
        QApplication::clipboard()->setText(QString(3000, QChar('a' + cycle % 26)));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // Equal to the paste alone, so the shortcut must have selected the old text, even when the
        // field already had the focus.
        QCOMPARE(edit->text(), QApplication::clipboard()->text());
        if (leave)
            QTest::keyClick(edit, Qt::Key_Escape);
    }
    // Entered without the shortcut, so the undo below meets the history as the last Esc left it.
    if (leave)
        edit->setFocus(Qt::MouseFocusReason);
    // One undo takes back the paste of round 39 and brings up that of round 38, the letter at 38 %
    // 26 = 12, 'm'. Nothing further back may be left to undo.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString(3000, QChar('a' + 38 % 26)));
    QVERIFY(!edit->isUndoAvailable());

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    // An emptied field must not bring back what was deleted, nor keep it in memory.
    QVERIFY(!edit->isUndoAvailable());
    edit->setText(before);
    if (m_GoToEdit->isVisible())
        QTest::keyClick(m_GoToEdit, Qt::Key_Escape);
}

void TestKeyboard::verseMenu_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("over"); // where the menu is asked for
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("effect");

    // Each line is an entry as verseMenu writes it out: its text, then a space and its key. An
    // empty line is a separator and "(off)" marks a disabled entry, here the usual size while the
    // text already has it.
    const QStringList rest = {"",
                              "Go to a reference\u2026 Ctrl+G",
                              "",
                              "Larger text Ctrl++",
                              "Smaller text Ctrl+-",
                              "(off) Usual text size Ctrl+0"};
    // Ctrl+C stands beside the entry it would act as: the verse when nothing is selected, the
    // selection when there is one.
    const QStringList verse = QStringList{"Copy \u201cJohn 11:35\u201d Ctrl+C"} + rest;
    const QStringList selection =
        QStringList{"Copy selection Ctrl+C", "Copy \u201cJohn 11:35\u201d"} + rest;
    QTest::newRow("copy the verse") << ""
                                    << "text_label" << verse << "Copy \u201cJohn 11:35\u201d"
                                    << "clipboard: John 11:35 Jesus wept.";
    QTest::newRow("copy the verse over the reference")
        << ""
        << "name_edit" << verse << "Copy \u201cJohn 11:35\u201d"
        << "clipboard: John 11:35 Jesus wept.";
    QTest::newRow("copy a selection") << "Jesus"
                                      << "text_label" << selection << "Copy selection"
                                      << "clipboard: Jesus";
    QTest::newRow("copy the verse beside a selection")
        << "Jesus"
        << "text_label" << selection << "Copy \u201cJohn 11:35\u201d"
        << "clipboard: John 11:35 Jesus wept.";
    QTest::newRow("go to, by the menu key on the page")
        << ""
        << "scrollArea" << verse << "Go to a reference\u2026"
        << "go-to field";
    // The first number is the reference's height in pixels, the second the verse's; both must
    // change together.
    QTest::newRow("larger") << ""
                            << "text_label" << verse << "Larger text"
                            << "sizes: 26 18";
    QTest::newRow("smaller") << ""
                             << "text_label" << verse << "Smaller text"
                             << "sizes: 22 14";
}

// The page's menu offers what the keys do there, each with its key, and does it.
void TestKeyboard::verseMenu()
{
    QFETCH(QString, selected);
    QFETCH(QString, over);
    QFETCH(QStringList, entries);
    QFETCH(QString, chosen);
    QFETCH(QString, effect);

    QVERIFY(clickVerse(m_View, QStringLiteral("John 11:35")));
    if (!selected.isEmpty()) {
        selectInVerse(selected);
        QCOMPARE(m_View.text->selectedText(), selected);
    }
    QWidget *target = widget(over);
    // This row asks as the menu key does: the page gets the focus first, and the event carries the
    // keyboard as its reason. The others ask with the mouse.
    const bool byKey = over == QLatin1String("scrollArea");
    if (byKey)
        target->setFocus(Qt::TabFocusReason);
    QContextMenuEvent ask(byKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                          QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(target, &ask);
    QMenu *menu = nullptr;
    // Looked up again at each try, as the menu may not exist yet when the event returns.
    QTRY_VERIFY((menu = m_Window->findChild<QMenu *>(QStringLiteral("verse_menu"))) &&
                menu->isVisible());

    QStringList shown;
    QAction *action = nullptr;
    for (QAction *entry : menu->actions()) {
        QString line = entry->isSeparator() ? QString() : entry->text();
        if (!entry->shortcut().isEmpty())
            line += QLatin1Char(' ') + entry->shortcut().toString();
        shown << (entry->isEnabled() ? line : QStringLiteral("(off) ") + line);
        // Compared without the key, which belongs only to the line built for the list of entries.
        if (entry->text() == chosen)
            action = entry;
    }
    QCOMPARE(shown, entries);
    QVERIFY(action);
    // As a click on an entry does: the menu closes, then the entry acts.
    menu->close();
    action->trigger();
    // Waits until the menu itself is gone, so the next row cannot find this one by name. Neither
    // menu nor action may be used from here on.
    QTRY_VERIFY(!m_Window->findChild<QMenu *>(QStringLiteral("verse_menu")));
    // As the window system gives the window back its activation.
    QApplication::setActiveWindow(m_Window);

    if (effect.startsWith(QLatin1String("clipboard: "))) {
        // "clipboard: " is 11 characters long; what follows is the text expected.
        QCOMPARE(QApplication::clipboard()->text(), effect.mid(11));
    } else if (effect == QLatin1String("go-to field")) {
        QVERIFY(m_GoToEdit->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), m_GoToEdit);
    } else {
        // QFontInfo gives the size really used, whether the font was set in points or in pixels.
        QCOMPARE(QStringLiteral("sizes: %1 %2")
                     .arg(QFontInfo(m_View.name->font()).pixelSize())
                     .arg(QFontInfo(m_View.text->font()).pixelSize()),
                 effect);
        m_Window->findChild<TextZoom *>()->reset();
    }
}

void TestKeyboard::searchPointsToGoTo_data()
{
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("note");

    // The note gives the verse that the go-to field would open, so "Ps 23" appears as Psalm 23:1.
    // A text with hits gets its count alone, though "Amos" is a book's name too.
    QTest::newRow("a reference") << "John 3:16"
                                 << "no verses \u00b7 Ctrl+G: John 3:16";
    QTest::newRow("a book and chapter") << "Ps 23"
                                        << "no verses \u00b7 Ctrl+G: Psalm 23:1";
    QTest::newRow("no reference") << "qqzzqq"
                                  << "no verses";
    QTest::newRow("a book's name that the text holds") << "Amos"
                                                       << "11 verses";
}

// A reference typed into the search finds no verse; the note says where the go-to field goes.
void TestKeyboard::searchPointsToGoTo()
{
    QFETCH(QString, searched);
    QFETCH(QString, note);

    m_View.searchEdit->setText(searched);
    auto *status = m_View.searchEdit->findChild<QLabel *>(QStringLiteral("search_status"));
    QVERIFY(status);
    // Compared with the whole note, so the wait also outlasts a note left from the search before.
    QTRY_COMPARE(status->text(), note);
    QVERIFY(status->isVisible());
    // The note keeps clear of the typed text.
    QVERIFY(m_View.searchEdit->fontMetrics().horizontalAdvance(searched) <
            status->geometry().left());
    m_View.searchEdit->clear();
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
