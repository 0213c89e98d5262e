#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "textsearch.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVector>

class BibleElement;
class QMouseEvent;
class QResizeEvent;
class QTreeWidgetItem;
class Ui_MainWindow;

// The reader window: a frameless window shaped by the picture of an open book, listing the
// books and the chapters of the chosen one on the left page and one verse on the right page.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *p_Parent = nullptr);
    ~MainWindow() override;

protected:
    void mousePressEvent(QMouseEvent *p_Event) override;
    void mouseMoveEvent(QMouseEvent *p_Event) override;
    void resizeEvent(QResizeEvent *p_Event) override;

private slots:
    void showAboutDialog();
    void fillBooks();
    void fillBookContent(int p_Id);
    QString readBookFromFile(QString p_File);
    void itemClicked(QTreeWidgetItem *p_Item, QTreeWidgetItem *p_Id);
    void itemClicked(QTreeWidgetItem *p_Item, int p_Id);
    void findWord(QString p_Word);
    void minimize();
    void goNext();
    void goPrev();

private:
    // Where a verse stands, so that search hits can be grouped without walking the tree again.
    struct VersePlace
    {
        int book;
        int chapter;
        BibleElement *verse;
    };

    void showVerseOf(QTreeWidgetItem *p_Item);
    void step(int p_Direction);
    void indexVerses();

    Ui_MainWindow *ui;
    QList<BibleElement *> m_Books;
    int m_PressX = 0;
    int m_PressY = 0;
    BibleElement *m_CurrentVerse = nullptr;
    bool m_SelectLast = false;

    QVector<VersePlace> m_VersePlaces;
    TextSearch m_Search;
};

#endif // MAINWINDOW_H
