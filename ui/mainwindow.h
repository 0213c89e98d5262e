#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVariant>

#include <memory>

class Announcer;
class BibleElement;
class GoToField;
class ReferenceParser;
class TextZoom;
class QKeySequence;
class QMouseEvent;
class QResizeEvent;
class QTreeWidgetItem;
class SearchStatus;
class TaskRunner;
class WindowFrame;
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
    void showSearchOutcome(const QVariant &p_Result);
    void showSearchRunning(bool p_Running);
    void showMatchMarks(const QVariant &p_Spans);

    // Keyboard comforts: copying, going to a reference or a hit, stepping by page keys.
    void copyVerse();
    void goToReference(const QString &p_Text);
    void goToHit(QTreeWidgetItem *p_Item, int p_Id);
    void openCurrentHit();
    void pageBack();
    void pageForward();
    void focusSearch();
    void clearSearch();

private:
    struct SearchIndex;

    bool showVerseOf(QTreeWidgetItem *p_Item);
    void markMatches();
    void step(int p_Direction);
    void indexVerses();
    void setUpComforts();
    void addShortcut(const QKeySequence &p_Keys, QObject *p_Receiver, const char *p_Slot,
                     QWidget *p_Parent = nullptr);
    void goToVerse(int p_Book, int p_Chapter, int p_Verse);
    bool isTextFieldFocused() const;

    void setVerseText(const QString &p_Text);
    void keepPagesLastAmongChildren();
    void elideLabelsInTheMiddle();

    Ui_MainWindow *ui;
    QList<BibleElement *> m_Books;
    BibleElement *m_CurrentVerse = nullptr;
    bool m_SelectLast = false;

    // Shared with the searches still running, which may outlive the window.
    std::shared_ptr<const SearchIndex> m_SearchIndex;
    TaskRunner *m_SearchRunner;
    TaskRunner *m_MarkRunner;
    SearchStatus *m_SearchStatus;
    QString m_SearchedPattern; // the text of the latest search started
    QString m_HitPattern;      // what the listed hits matched; its spans are marked
    bool m_HitsListed = false;
    Qt::TextFormat m_VerseTextFormat;

    std::unique_ptr<ReferenceParser> m_References;
    TextZoom *m_Zoom = nullptr;
    GoToField *m_GoTo = nullptr;
    Announcer *m_Announcer = nullptr;
    WindowFrame *m_Frame = nullptr;
};

#endif // MAINWINDOW_H
