#ifndef READINGPAGE_H
#define READINGPAGE_H

#include <QObject>

class QScrollArea;
class VersePage;

// The right-hand page, where the verse's reference and text scroll: a newly shown verse starts
// at its top, and the keyboard scrolls it while the page has the focus.
class ReadingPage : public QObject
{
    Q_OBJECT

public:
    ReadingPage(QScrollArea *p_Page, VersePage *p_Verse, QObject *p_Parent);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private slots:
    void showFromTop();

private:
    bool scrollByKey(int p_Key, Qt::KeyboardModifiers p_Modifiers);

    QScrollArea *m_Page;
    VersePage *m_Verse;
    int m_ShownOrdinal = -1;
};

#endif // READINGPAGE_H
