/*
 * Looks up the reader window's widgets by object name and drives them with simulated mouse clicks.
 * The constructor keeps null for a widget it can't find, so a test asks isComplete before using
 * the rest. clickVerse combines the two click helpers: the book first, then the verse in the tree,
 * then a check of what the window shows.
 */
#include "readerwidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QtTest>

ReaderWidgets::ReaderWidgets(QWidget *p_Window)
    : bookBox(p_Window->findChild<QListWidget *>(QStringLiteral("book_box"))),
      contents(p_Window->findChild<QTreeWidget *>(QStringLiteral("contents_list"))),
      searchEdit(p_Window->findChild<QLineEdit *>(QStringLiteral("search_edit"))),
      found(p_Window->findChild<QTreeWidget *>(QStringLiteral("found_tree"))),
      name(p_Window->findChild<QLabel *>(QStringLiteral("name_edit"))),
      text(p_Window->findChild<QLabel *>(QStringLiteral("text_label"))),
      prev(p_Window->findChild<QPushButton *>(QStringLiteral("prev_button"))),
      next(p_Window->findChild<QPushButton *>(QStringLiteral("next_button")))
{}

bool ReaderWidgets::isComplete() const
{
    return bookBox && contents && searchEdit && found && name && text && prev && next;
}

void clickRow(QListWidget *p_List, int p_Row)
{
    QListWidgetItem *item = p_List->item(p_Row);
    // The item's rectangle depends on the scroll position, so scrolling comes before the centre is
    // computed.
    p_List->scrollToItem(item);
    QTest::mouseClick(p_List->viewport(), Qt::LeftButton, Qt::NoModifier,
                      p_List->visualItemRect(item).center());
}

void clickItem(QTreeWidget *p_Tree, QTreeWidgetItem *p_Item)
{
    p_Tree->scrollToItem(p_Item);
    QTest::mouseClick(p_Tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      p_Tree->visualItemRect(p_Item).center());
}

bool clickVerse(const ReaderWidgets &p_View, const QString &p_Reference)
{
    // The last space is the one before the chapter, so a book name may hold spaces itself: "1 John
    // 4:8" gives "1 John".
    const QString book = p_Reference.left(p_Reference.lastIndexOf(QLatin1Char(' ')));
    QListWidgetItem *bookItem = p_View.bookBox->findItems(book, Qt::MatchExactly).value(0);
    if (!bookItem)
        return false;
    clickRow(p_View.bookBox, p_View.bookBox->row(bookItem));
    // Searched only after the book is clicked, since the tree lists the chapters of the chosen
    // book.
    QTreeWidgetItem *verseItem =
        p_View.contents->findItems(p_Reference, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!verseItem || p_View.bookBox->currentItem() != bookItem)
        return false;
    clickItem(p_View.contents, verseItem);
    // The reference may be drawn as rich text, smaller than its label's font.
    const QString shown = p_View.name->textFormat() == Qt::RichText
                              ? QTextDocumentFragment::fromHtml(p_View.name->text()).toPlainText()
                              : p_View.name->text();
    return p_View.contents->currentItem() == verseItem && shown == p_Reference;
}
