#ifndef VERSEPAGE_H
#define VERSEPAGE_H

#include "matchfinder.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QVector>

class QFontMetricsF;
class QLabel;
class QScrollArea;

// The verse the right-hand page shows, with the matches marked in it, held as data and drawn
// into the reference and text labels here alone. A word too wide for the page is given line
// breaks of the label's own layout, never a character of the text, so nothing the fonts may
// lack is ever drawn and copying reads the verse itself.
class VersePage : public QObject
{
    Q_OBJECT

public:
    VersePage(QScrollArea *p_Page, QLabel *p_Reference, QLabel *p_Text, QObject *p_Parent);

    // p_Ordinal is the verse's place in the whole text.
    void showVerse(int p_Ordinal, const QString &p_Reference, const QString &p_Text);
    void clear();
    // Spans of the shown verse's text.
    void setMarks(const QVector<MatchFinder::Span> &p_Marks);

    bool isEmpty() const;
    int ordinal() const; // -1 while the page is empty
    QString reference() const;
    QString text() const;
    QVector<MatchFinder::Span> marks() const;
    // The reader's selection in the verse's text, as the verse has it.
    bool hasSelectedText() const;
    QString selectedText() const;

    // The places in p_Text before which a line must end so that each word wider than p_Width
    // alone wraps in pieces as wide as a line allows; ascending, empty when every word fits.
    static QVector<int> overwideBreaks(const QString &p_Text, const QFontMetricsF &p_Metrics,
                                       qreal p_Width);
    // Whether p_Text laid out at p_Width holds a word no line of that width can take whole.
    static bool hasOverwideWord(const QString &p_Text, const QFont &p_Font, qreal p_Width);

signals:
    // The page was written with a verse, or emptied: once for each.
    void shown();

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    struct Drawn
    {
        QLabel *label;
        Qt::TextFormat plainFormat; // the form's, for a text without marks or breaks
        QVector<int> breaks;
        // What the breaks were measured for: a layout that changes neither measures nothing.
        QFont font;
        qreal width = -1;
        int pixelSize = 0; // drawn smaller than the label's font when not 0
    };

    void render();
    void refit();
    // p_PixelSize, unless 0, draws the text smaller than the label's font.
    void draw(Drawn &p_Drawn, const QString &p_Text, const QVector<MatchFinder::Span> &p_Marks,
              const QVector<int> &p_Breaks, int p_PixelSize = 0);
    void drawReference(bool p_Always);
    static int wholeWordsSize(const QString &p_Text, const QFont &p_Font, qreal p_Width);
    QVector<int> breaksFor(Drawn &p_Drawn, const QString &p_Text) const;
    bool measuredAsNow(const Drawn &p_Drawn) const;
    qreal lineWidth(const QLabel *p_Label) const;

    QScrollArea *m_Page;
    Drawn m_Reference;
    Drawn m_Text;
    int m_Ordinal = -1;
    QString m_ReferenceText;
    QString m_VerseText;
    QVector<MatchFinder::Span> m_Marks;
};

#endif // VERSEPAGE_H
