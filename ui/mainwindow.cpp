#include "mainwindow.h"

#include "aboutdialog.h"
#include "accessiblefocus.h"
#include "announcer.h"
#include "arrowdirection.h"
#include "bibleelement.h"
#include "controldescriptions.h"
#include "controltips.h"
#include "copyfallthrough.h"
#include "designedsize.h"
#include "elementitem.h"
#include "elidedtooltips.h"
#include "fieldhistory.h"
#include "focusring.h"
#include "gotofield.h"
#include "lefttorightitems.h"
#include "listpaging.h"
#include "readingpage.h"
#include "referencereader.h"
#include "scripturedocument.h"
#include "scriptureimage.h"
#include "scriptureindex.h"
#include "searchpanel.h"
#include "textzoom.h"
#include "ui_mainwindow.h"
#include "versemenu.h"
#include "versepage.h"
#include "windowframe.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

namespace {

QTreeWidgetItem *newGroupItem(BibleElement *p_Element)
{
    return new ElementItem(p_Element, ElementItem::NameOnly);
}

void addVerseItem(QTreeWidgetItem *p_Parent, BibleElement *p_Verse)
{
    p_Parent->addChild(new ElementItem(p_Verse, ElementItem::NameAndElement));
}

} // namespace

MainWindow::MainWindow(QWidget *p_Parent)
    : QMainWindow(p_Parent), ui(new Ui_MainWindow),
      m_Scripture(std::make_shared<const ScriptureIndex>())
{
    // Before the form: changing the flags gives the window a new parent, and every widget of a
    // built form would then take the style sheet anew.
    setAttribute(Qt::WA_TranslucentBackground, true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->setupUi(this);
    // Before the trees are filled, whose first current item would be told as a focus change.
    m_Focus = new AccessibleFocus(this);
    m_Focus->watch(ui->contents_list);
    m_Focus->watch(ui->found_tree);
    m_Frame = new WindowFrame(
        this, ui->backgroung_label, {ui->help_button, ui->minimize_button, ui->close_button},
        {ui->book_box, ui->minimize_button, ui->help_button, ui->close_button});
    m_Page = new VersePage(ui->scrollArea, ui->name_edit, ui->text_label, this);
    m_Search = new SearchPanel(ui->search_edit, ui->found_tree, m_Page, this);
    m_References = std::make_unique<ReferenceReader>();
    m_Search->setReferenceReader(m_References.get());

    connect(ui->book_box, SIGNAL(currentRowChanged(int)), this, SLOT(fillBookContent(int)));
    connect(ui->contents_list, SIGNAL(currentItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)),
            this, SLOT(itemClicked(QTreeWidgetItem *, QTreeWidgetItem *)));
    connect(ui->found_tree, SIGNAL(itemClicked(QTreeWidgetItem *, int)), this,
            SLOT(itemClicked(QTreeWidgetItem *, int)));
    connect(ui->search_edit, SIGNAL(textChanged(QString)), this, SLOT(findWord(QString)));
    connect(ui->close_button, SIGNAL(clicked()), this, SLOT(close()));
    connect(ui->minimize_button, SIGNAL(clicked()), this, SLOT(minimize()));
    connect(ui->help_button, SIGNAL(clicked()), this, SLOT(showAboutDialog()));
    connect(ui->prev_button, SIGNAL(clicked()), this, SLOT(goPrev()));
    connect(ui->next_button, SIGNAL(clicked()), this, SLOT(goNext()));

    ui->bookmark_icon->setVisible(false);
    m_SelectLast = false;
    ui->title_label->setText(QCoreApplication::applicationName());
    // The pages' widgets stand at fixed places over the picture.
    DesignedSize::keep(this);
    elideLabelsInTheMiddle();
    ControlDescriptions::describe(ui);
    ControlTips::describe(ui);
    readNamesLeftToRight();
    fillBooks();
    setUpComforts();
    keepPagesLastAmongChildren();
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::mousePressEvent(QMouseEvent *p_Event)
{
    m_Frame->beginDrag(p_Event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *p_Event)
{
    m_Frame->drag(p_Event);
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    m_Frame->layPicture();
}

// Whenever a widget of the pages is raised, as the lists and trees do while they lay themselves
// out, Qt walks the window's children that follow the pages' place among them. The scripture's
// elements are children of the window too, tens of thousands of them; the central widget, the
// window's one child widget, goes after them so that the walk finds nothing.
void MainWindow::keepPagesLastAmongChildren()
{
    ui->centralWidget->raise();
}

// The names are English whatever the layout's direction.
void MainWindow::readNamesLeftToRight()
{
    auto *names = new LeftToRightItems(this);
    ui->book_box->setItemDelegate(names);
    ui->contents_list->setItemDelegate(names);
    ui->found_tree->setItemDelegate(names);
    new ArrowDirection(ui->prev_button, ui->next_button, this);
}

// Verse labels of long book names keep their chapter and verse: "1 Thess…4:13"; the tool tip
// gives them whole.
void MainWindow::elideLabelsInTheMiddle()
{
    ui->contents_list->setTextElideMode(Qt::ElideMiddle);
    ui->found_tree->setTextElideMode(Qt::ElideMiddle);
    auto *wholeNames = new ElidedToolTips(this);
    wholeNames->watch(ui->book_box);
    wholeNames->watch(ui->contents_list);
    wholeNames->watch(ui->found_tree);
}

void MainWindow::showAboutDialog()
{
    auto *dialog = new AboutDialog(this);
    dialog->show();
}

void MainWindow::fillBooks()
{
    QDir directory(QStringLiteral("://data/"));
    directory.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    directory.setSorting(QDir::Size | QDir::Reversed);
    directory.setNameFilters(QStringList(QStringLiteral("*.dat")));
    const QFileInfoList files = directory.entryInfoList();
    // Nothing in the window asks to hear of the elements made its children, tens of thousands
    // of them, each of which would pass through its event filters.
    setAttribute(Qt::WA_NoChildEventsFromChildren, true);
    for (const QFileInfo &file : files)
        readBookFromFile(file.absoluteFilePath());
    setAttribute(Qt::WA_NoChildEventsFromChildren, false);
    ui->book_box->setCurrentRow(0);
}

QString MainWindow::readBookFromFile(QString p_File)
{
    const int firstNewBook = m_Books.size();
    // The program's own data file comes from the image the build prepared for it.
    const ScriptureDocument::ReadResult result =
        ScriptureDocument::read(p_File, this, m_Books, ScriptureImage::buildFromResources);
    if (result == ScriptureDocument::ReadResult::NoText)
        return QString();

    for (int i = firstNewBook; i < m_Books.size(); ++i)
        ui->book_box->addItem(m_Books.at(i)->name());
    if (m_Books.size() > firstNewBook) {
        m_Scripture = std::make_shared<const ScriptureIndex>(m_Books);
        m_Search->setScripture(m_Scripture);
        m_References->setScripture(m_Scripture);
    }

    if (result == ScriptureDocument::ReadResult::Malformed || m_Books.size() == firstNewBook)
        return QLatin1String("");
    return m_Books.last()->name();
}

void MainWindow::fillBookContent(int p_Id)
{
    const QList<QTreeWidgetItem *> chapterItems = listBook(p_Id);
    // Only a row outside the list or a book without chapters could get here without a verse to
    // show; both leave the tree empty.
    if (chapterItems.isEmpty())
        return;

    QTreeWidgetItem *chapterItem = m_SelectLast ? chapterItems.last() : chapterItems.first();
    QTreeWidgetItem *verseItem = nullptr;
    if (chapterItem->childCount() > 0)
        verseItem = chapterItem->child(m_SelectLast ? chapterItem->childCount() - 1 : 0);
    m_SelectLast = false;

    if (verseItem)
        ui->contents_list->setCurrentItem(verseItem, 0);
    else
        ui->contents_list->setCurrentIndex(QModelIndex());
}

// The chapters of book p_Id in place of those listed, each with its verses, none current.
QList<QTreeWidgetItem *> MainWindow::listBook(int p_Id)
{
    ui->contents_list->clear();
    QList<QTreeWidgetItem *> chapterItems;
    if (p_Id < 0 || p_Id >= m_Books.size())
        return chapterItems;
    // Built detached and inserted at once: one model update instead of one per verse.
    for (BibleElement *chapter : m_Books.at(p_Id)->elements()) {
        QTreeWidgetItem *chapterItem = newGroupItem(chapter);
        for (BibleElement *verse : chapter->elements())
            addVerseItem(chapterItem, verse);
        chapterItems.append(chapterItem);
    }
    ui->contents_list->addTopLevelItems(chapterItems);
    return chapterItems;
}

void MainWindow::itemClicked(QTreeWidgetItem *p_Item, QTreeWidgetItem *)
{
    showVerseOf(p_Item);
}

// The hits tell of the hit the press made current; the page need not.
void MainWindow::itemClicked(QTreeWidgetItem *p_Item, int)
{
    m_ShowingClickedHit = ui->found_tree->hasFocus() && ui->found_tree->currentItem() == p_Item;
    if (showVerseOf(p_Item))
        m_Search->markMatches(m_CurrentVerse);
    m_ShowingClickedHit = false;
}

// The page is written once, with its final verse: a screen reader announces every change of
// the page's texts, and an emptied page between two verses would be announced too. Returns
// whether a verse is shown now.
bool MainWindow::showVerseOf(QTreeWidgetItem *p_Item)
{
    m_Search->dropMarks();
    const QVariant data = p_Item ? p_Item->data(0, Qt::UserRole) : QVariant();
    BibleElement *verse = nullptr;
    if (data.canConvert<BibleElement *>()) {
        m_CurrentVerse = data.value<BibleElement *>();
        verse = m_CurrentVerse;
    }
    if (verse)
        m_Page->showVerse(ordinalOf(p_Item, verse), verse->name(), verse->text(0));
    else
        m_Page->clear();
    return verse != nullptr;
}

void MainWindow::findWord(QString p_Word)
{
    m_Search->search(p_Word);
}

void MainWindow::minimize()
{
    setWindowState(Qt::WindowMinimized);
}

void MainWindow::goNext()
{
    step(1);
}

void MainWindow::goPrev()
{
    step(-1);
}

// One verse forward (+1) or back (-1) from the tree's current verse, wrapping at both ends.
// Nothing happens unless a verse is current.
void MainWindow::step(int p_Direction)
{
    const int from = currentOrdinal();
    if (from < 0)
        return;
    const int to = m_Scripture->stepped(from, p_Direction);
    if (m_Scripture->adjoins(from, to, p_Direction))
        navigateTo(to);
    else
        stepThroughTree(p_Direction);
}

// Where a book without chapters or a chapter without verses lies between, or a single book
// wraps onto itself, the step stops at the empty place as the tree has it: within the chapter,
// else into the neighbouring chapter, else into the neighbouring book.
void MainWindow::stepThroughTree(int p_Direction)
{
    QTreeWidgetItem *verseItem = ui->contents_list->currentItem();
    QTreeWidgetItem *chapterItem = verseItem ? verseItem->parent() : nullptr;
    if (!chapterItem)
        return;

    const int verse = chapterItem->indexOfChild(verseItem) + p_Direction;
    if (verse >= 0 && verse < chapterItem->childCount()) {
        ui->contents_list->setCurrentItem(chapterItem->child(verse));
        return;
    }
    const int chapter = ui->contents_list->indexOfTopLevelItem(chapterItem) + p_Direction;
    if (chapter >= 0 && chapter < ui->contents_list->topLevelItemCount()) {
        ui->contents_list->collapseItem(chapterItem);
        QTreeWidgetItem *entered = ui->contents_list->topLevelItem(chapter);
        const int count = entered->childCount();
        ui->contents_list->setCurrentItem(
            count > 0 ? entered->child(p_Direction > 0 ? 0 : count - 1) : nullptr);
        return;
    }
    // The fill runs inside setCurrentRow, so it must find the flag already set. With a single
    // book the row does not change and no fill consumes the flag, so it is cleared after.
    const int books = ui->book_box->count();
    m_SelectLast = p_Direction < 0;
    ui->book_box->setCurrentRow((ui->book_box->currentRow() + p_Direction + books) % books);
    m_SelectLast = false;
}

// What a reader expects beyond the form: text size, copy, go to, keys and a sensible focus.
// Nothing here changes how the window looks at the start.
void MainWindow::setUpComforts()
{
    m_Zoom = new TextZoom(ui->name_edit, ui->text_label, ui->scrollArea, this);
    new ReadingPage(ui->scrollArea, m_Page, this);
    m_GoTo = new GoToField(ui->scrollArea, ui->widget_3);
    connect(m_GoTo, SIGNAL(referenceEntered(QString)), this, SLOT(goToReference(QString)));
    m_Announcer = new Announcer(ui->centralWidget);
    connect(m_GoTo, SIGNAL(messageShown(QString)), m_Announcer, SLOT(announce(QString)));
    connect(m_Search, SIGNAL(outcomeShown(QString)), m_Announcer, SLOT(announceWhenQuiet(QString)));
    connect(m_Page, SIGNAL(shown()), this, SLOT(tellOfVerse()));
    connect(m_Page, SIGNAL(shown()), m_GoTo, SLOT(readerMovedOn()));
    connect(m_Zoom, SIGNAL(percentChanged(int)), this, SLOT(tellTextSize(int)));
    m_Announcer->announceExpansionIn(ui->found_tree);
    m_Announcer->announceFocusOf(ui->search_edit);
    m_Announcer->announceFocusOf(m_GoTo->edit());
    auto *history = new FieldHistory(this);
    history->watch(ui->search_edit);
    history->watch(m_GoTo->edit());

    ui->text_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Frame->letDragBelowText(ui->text_label);
    m_VerseMenu = new VerseMenu(ui->scrollArea, m_Page, m_Zoom, this);
    connect(m_VerseMenu, SIGNAL(copyVerseRequested()), this, SLOT(copyWholeVerse()));
    connect(m_VerseMenu, SIGNAL(copySelectionRequested()), this, SLOT(copySelection()));
    connect(m_VerseMenu, SIGNAL(goToRequested()), m_GoTo, SLOT(open()));
    auto *copyFallThrough = new CopyFallThrough(this);
    copyFallThrough->watch(ui->search_edit);
    copyFallThrough->watch(m_GoTo->edit());

    addShortcut(QKeySequence::ZoomIn, m_Zoom, SLOT(zoomIn()));
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), m_Zoom, SLOT(zoomIn()));
    addShortcut(QKeySequence::ZoomOut, m_Zoom, SLOT(zoomOut()));
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), m_Zoom, SLOT(reset()));
    addShortcut(QKeySequence::Copy, this, SLOT(copyVerse()));
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), m_GoTo, SLOT(open()));
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), m_GoTo, SLOT(open()));
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this, SLOT(goPrev()));
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this, SLOT(goNext()));
    addShortcut(QKeySequence(Qt::Key_PageUp), this, SLOT(pageBack()));
    addShortcut(QKeySequence(Qt::Key_PageDown), this, SLOT(pageForward()));
    auto *paging = new ListPaging(this);
    paging->watch(ui->book_box);
    paging->watch(ui->contents_list);
    addShortcut(QKeySequence::Find, this, SLOT(focusSearch()));
    // Where no window manager closes the frameless window, as the close ribbon's tip says.
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this, SLOT(close()));
    addShortcut(QKeySequence(Qt::Key_Escape), this, SLOT(returnToReading()), ui->search_edit);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter})
        addShortcut(QKeySequence(key), this, SLOT(enterHits()), ui->search_edit);
    addShortcut(QKeySequence(Qt::Key_Return), this, SLOT(openCurrentHit()), ui->found_tree);
    addShortcut(QKeySequence(Qt::Key_Enter), this, SLOT(openCurrentHit()), ui->found_tree);
    connect(ui->found_tree, SIGNAL(itemDoubleClicked(QTreeWidgetItem *, int)), this,
            SLOT(goToHit(QTreeWidgetItem *, int)));

    // The arrows take the focus from the keyboard only, so clicking them leaves it where it was.
    ui->prev_button->setFocusPolicy(Qt::TabFocus);
    ui->next_button->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(ui->book_box, ui->contents_list);
    QWidget::setTabOrder(ui->contents_list, ui->search_edit);
    QWidget::setTabOrder(ui->search_edit, ui->found_tree);
    QWidget::setTabOrder(ui->found_tree, ui->scrollArea);
    QWidget::setTabOrder(ui->scrollArea, ui->prev_button);
    QWidget::setTabOrder(ui->prev_button, ui->next_button);
    QWidget::setTabOrder(ui->next_button, ui->help_button);
    QWidget::setTabOrder(ui->help_button, ui->minimize_button);
    QWidget::setTabOrder(ui->minimize_button, ui->close_button);
    auto *focusRing = new FocusRing(ui->centralWidget);
    // The style shows no focus on the lists, the trees, the page, the arrows or the ribbons.
    const QList<QWidget *> unmarked = {ui->book_box,    ui->contents_list,   ui->found_tree,
                                       ui->scrollArea,  ui->prev_button,     ui->next_button,
                                       ui->help_button, ui->minimize_button, ui->close_button};
    for (QWidget *control : unmarked)
        focusRing->watch(control);
    ui->book_box->setFocus();
}

// A shortcut of the whole window, or of p_Parent alone while it has the focus.
void MainWindow::addShortcut(const QKeySequence &p_Keys, QObject *p_Receiver, const char *p_Slot,
                             QWidget *p_Parent)
{
    auto *shortcut = new QShortcut(p_Keys, p_Parent ? p_Parent : this);
    if (p_Parent)
        shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, SIGNAL(activated()), p_Receiver, p_Slot);
}

// The verse shown, with its reference in front; a selection within the verse is copied alone.
void MainWindow::copyVerse()
{
    if (QApplication::focusWidget() == ui->text_label && m_Page->hasSelectedText())
        copySelection();
    else
        copyWholeVerse();
}

void MainWindow::copyWholeVerse()
{
    if (m_Page->isEmpty())
        return;
    QApplication::clipboard()->setText(m_Page->reference() + QLatin1Char(' ') + m_Page->text());
    m_Announcer->announce(tr("Copied %1").arg(m_Page->reference()));
}

void MainWindow::copySelection()
{
    if (!m_Page->hasSelectedText())
        return;
    const QString words = m_Page->selectedText();
    QApplication::clipboard()->setText(words);
    // A long selection is told by its start.
    const int told = 60;
    m_Announcer->announce(
        tr("Copied \u201c%1\u201d")
            .arg(words.size() > told ? words.left(told).trimmed() + QChar(0x2026) : words));
}

void MainWindow::tellTextSize(int p_Percent)
{
    m_Announcer->announce(tr("Text size %1%").arg(p_Percent));
}

void MainWindow::goToReference(const QString &p_Text)
{
    const ReferenceParser::Result reference = m_References->read(p_Text);
    if (reference.status != ReferenceParser::Result::Found) {
        m_GoTo->showMessage(reference.message);
        return;
    }
    // How the text was read ("Read “Galations” as Galatians", "(first of a list)") stays in
    // view in the field, open at the foot of the verse it went to until the reader moves on.
    if (reference.message.isEmpty()) {
        m_GoTo->dismiss();
        navigateTo(reference.ordinal);
    } else {
        navigateTo(reference.ordinal);
        m_GoTo->showMessage(reference.message, true);
    }
}

// Unlike a click, which only shows the hit, this makes it the reading position.
void MainWindow::goToHit(QTreeWidgetItem *p_Item, int)
{
    auto *verse = p_Item ? p_Item->data(0, Qt::UserRole).value<BibleElement *>() : nullptr;
    const int ordinal = m_Scripture->ordinalOf(verse);
    if (ordinal < 0)
        return;
    navigateTo(ordinal);
    // Still a hit, marked as one.
    m_Search->markMatches(verse);
}

// Enter on a book or chapter of the hits opens or closes it, as a double click does.
void MainWindow::openCurrentHit()
{
    QTreeWidgetItem *item = ui->found_tree->currentItem();
    if (!item)
        return;
    if (item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    else
        goToHit(item, 0);
}

// From the search field to the hits, at the first hit's book.
void MainWindow::enterHits()
{
    QTreeWidget *hits = ui->found_tree;
    if (!hits->isEnabled() || hits->topLevelItemCount() == 0)
        return;
    hits->setCurrentItem(hits->topLevelItem(0));
    hits->setFocus(Qt::OtherFocusReason);
}

void MainWindow::pageBack()
{
    if (!isTextFieldFocused())
        goPrev();
}

void MainWindow::pageForward()
{
    if (!isTextFieldFocused())
        goNext();
}

void MainWindow::focusSearch()
{
    // Also when the field has the focus already, and so hears of no new focus.
    FieldHistory::restart(ui->search_edit);
    ui->search_edit->setFocus(Qt::ShortcutFocusReason);
    ui->search_edit->selectAll();
}

// Esc leaves the search as it is: a reflexive Esc must not list every verse. The field's clear
// button or deleting its text empties it.
void MainWindow::returnToReading()
{
    ui->contents_list->setFocus(Qt::OtherFocusReason);
}

// The book is listed and the verse made current with the trees' signals held, so that no
// verse on the way is shown or spoken; the page, once written, has the verse spoken.
void MainWindow::navigateTo(int p_Ordinal)
{
    const ScriptureIndex::Place place = m_Scripture->placeOf(p_Ordinal);
    if (place.book < 0)
        return;
    QTreeWidgetItem *verseItem = nullptr;
    bool wasCurrent = false;
    {
        const QSignalBlocker bookSignals(ui->book_box);
        const QSignalBlocker treeSignals(ui->contents_list);
        if (ui->book_box->currentRow() != place.book) {
            ui->book_box->setCurrentRow(place.book);
            listBook(place.book);
        }
        QTreeWidgetItem *chapterItem = ui->contents_list->topLevelItem(place.chapter);
        verseItem = chapterItem ? chapterItem->child(place.verse) : nullptr;
        if (!verseItem)
            return;
        wasCurrent = ui->contents_list->currentItem() == verseItem;
        makeCurrent(verseItem);
    }
    // Already current and shown: nothing new to show or say.
    if (wasCurrent && m_Page->ordinal() == p_Ordinal)
        return;
    showVerseOf(verseItem);
}

// A verse shown is spoken once: by the tree that made it current while it had the focus, else
// here, wherever the focus is.
void MainWindow::tellOfVerse()
{
    const QString told = m_Focus->takeToldItem(ui->contents_list);
    if (!m_Page->isEmpty() && !m_ShowingClickedHit && told != m_Page->reference())
        m_Announcer->announceVerse(m_Page->reference(), m_Page->text());
}

// The chapter left is closed, and the tree opens the one entered as it scrolls to the verse; a
// verse out of view, which the tree scrolls to its edge, is brought to the middle of its rows, so
// that the verses around it show.
void MainWindow::makeCurrent(QTreeWidgetItem *p_Verse)
{
    QTreeWidget *tree = ui->contents_list;
    QTreeWidgetItem *left = tree->currentItem();
    if (left && left->parent() && left->parent() != p_Verse->parent())
        tree->collapseItem(left->parent());
    const int scrolledBefore = tree->verticalScrollBar()->value();
    tree->setCurrentItem(p_Verse);
    // A hidden tree scrolls to its current item once shown.
    if (tree->isVisible() && tree->verticalScrollBar()->value() != scrolledBefore)
        tree->scrollToItem(p_Verse, QAbstractItemView::PositionAtCenter);
}

// The ordinal of the tree's current verse, -1 when a chapter or nothing is current.
int MainWindow::currentOrdinal() const
{
    QTreeWidgetItem *verseItem = ui->contents_list->currentItem();
    return verseItem ? ordinalOf(verseItem, nullptr) : -1;
}

// A verse of the reading tree by its place there, which the listed book gives; a hit by its
// element.
int MainWindow::ordinalOf(QTreeWidgetItem *p_Item, const BibleElement *p_Verse) const
{
    QTreeWidgetItem *chapterItem = p_Item->parent();
    if (p_Item->treeWidget() != ui->contents_list)
        return m_Scripture->ordinalOf(p_Verse);
    if (!chapterItem)
        return -1;
    return m_Scripture->ordinalAt(ui->book_box->currentRow(),
                                  ui->contents_list->indexOfTopLevelItem(chapterItem),
                                  chapterItem->indexOfChild(p_Item));
}

bool MainWindow::isTextFieldFocused() const
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr;
}
