#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>

class AccessibleFocus;
class Announcer;
class BibleElement;
class GoToField;
class ReferenceReader;
class ScriptureIndex;
class TextZoom;
class QKeySequence;
class QMouseEvent;
class QResizeEvent;
class QTreeWidgetItem;
class SearchPanel;
class VersePage;
class WindowFrame;
class Ui_MainWindow;
class VerseMenu;

// The reader window: a frameless window shaped by the picture of an open book, listing the
// books and the chapters of the chosen one on the left page and one verse on the right page.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *p_Parent = nullptr);
    ~MainWindow() override;

public slots:
    // Makes the verse at p_Ordinal the reading position and shows it: its book listed, the
    // verse current in the tree and in view, the page written and the verse told once.
    void navigateTo(int p_Ordinal);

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

    // Keyboard comforts: copying, going to a reference or a hit, stepping by page keys.
    void copyVerse();
    void copyWholeVerse();
    void copySelection();
    void goToReference(const QString &p_Text);
    void goToHit(QTreeWidgetItem *p_Item, int p_Id);
    void openCurrentHit();
    void enterHits();
    void pageBack();
    void pageForward();
    void focusSearch();
    void returnToReading();
    void tellOfVerse();
    void tellTextSize(int p_Percent);

private:
    bool showVerseOf(QTreeWidgetItem *p_Item);
    QList<QTreeWidgetItem *> listBook(int p_Id);
    void makeCurrent(QTreeWidgetItem *p_Verse);
    int currentOrdinal() const;
    int ordinalOf(QTreeWidgetItem *p_Item, const BibleElement *p_Verse) const;
    void step(int p_Direction);
    void stepThroughTree(int p_Direction);
    void setUpComforts();
    void addShortcut(const QKeySequence &p_Keys, QObject *p_Receiver, const char *p_Slot,
                     QWidget *p_Parent = nullptr);
    bool isTextFieldFocused() const;

    void keepPagesLastAmongChildren();
    void elideLabelsInTheMiddle();
    void readNamesLeftToRight();

    Ui_MainWindow *ui;
    QList<BibleElement *> m_Books;
    BibleElement *m_CurrentVerse = nullptr;
    bool m_SelectLast = false;

    std::shared_ptr<const ScriptureIndex> m_Scripture;
    VersePage *m_Page = nullptr;
    SearchPanel *m_Search = nullptr;

    std::unique_ptr<ReferenceReader> m_References;
    TextZoom *m_Zoom = nullptr;
    GoToField *m_GoTo = nullptr;
    Announcer *m_Announcer = nullptr;
    WindowFrame *m_Frame = nullptr;
    VerseMenu *m_VerseMenu = nullptr;
    AccessibleFocus *m_Focus = nullptr;
    bool m_ShowingClickedHit = false;
};

#endif // MAINWINDOW_H
