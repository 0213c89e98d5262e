#ifndef READERWIDGETS_H
#define READERWIDGETS_H

class QLabel;
class QLineEdit;
class QListWidget;
class QString;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The widgets of the reader window that tests drive, found by their object names.
struct ReaderWidgets
{
    ReaderWidgets() = default;
    explicit ReaderWidgets(QWidget *p_Window);

    bool isComplete() const;

    QListWidget *bookBox = nullptr;
    QTreeWidget *contents = nullptr;
    QLineEdit *searchEdit = nullptr;
    QTreeWidget *found = nullptr;
    QLabel *name = nullptr;
    QLabel *text = nullptr;
    QPushButton *prev = nullptr;
    QPushButton *next = nullptr;
};

// Clicks as a reader does: the row or item scrolled into view, the mouse on its centre.
void clickRow(QListWidget *p_List, int p_Row);
void clickItem(QTreeWidget *p_Tree, QTreeWidgetItem *p_Item);

// Clicks the book of a reference ("John 11:35") in the book list, then the verse in the tree;
// true when the verse is then current and shown.
bool clickVerse(const ReaderWidgets &p_View, const QString &p_Reference);

#endif // READERWIDGETS_H
