#ifndef READINGPAGE_H
#define READINGPAGE_H

#include <QObject>
#include <QString>

class QFontMetricsF;
class QLabel;
class QScrollArea;

// The right-hand page, where the verse's reference and text scroll: a newly shown verse starts
// at its top, the text wraps within the page at every size, and the keyboard scrolls it while
// the page has the focus.
class ReadingPage : public QObject
{
    Q_OBJECT

public:
    ReadingPage(QScrollArea *p_Page, QLabel *p_Reference, QLabel *p_Text, QObject *p_Parent);

    // p_Text (rich when p_Rich) with each word wider than p_Width alone cut into pieces as wide
    // as p_Width allows, a break allowed between them and nowhere else: such a word then starts
    // a line of its own and wraps instead of running off the page. Breaks added before are taken
    // out first.
    static QString breakingOverwideWords(const QString &p_Text, bool p_Rich,
                                         const QFontMetricsF &p_Metrics, qreal p_Width);
    // The text without the breaks added, as a reader copies it.
    static QString withoutAddedBreaks(QString p_Text);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    void fitWords(QLabel *p_Label);
    bool scrollByKey(int p_Key, Qt::KeyboardModifiers p_Modifiers);

    QScrollArea *m_Page;
    QLabel *m_Reference;
    QLabel *m_Text;
    QString m_ShownReference;
};

#endif // READINGPAGE_H
