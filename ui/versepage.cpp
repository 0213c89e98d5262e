#include "versepage.h"

#include "matchmarks.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

namespace {

// Where a word is cut into pieces each as wide as a line allows, measured as the word is laid.
void addPieceBreaks(const QString &p_Text, int p_Start, int p_End, const QFontMetricsF &p_Metrics,
                    qreal p_Width, QVector<int> *p_Breaks)
{
    int pieceStart = p_Start;
    for (int i = p_Start + 1; i < p_End; ++i) {
        if (p_Metrics.horizontalAdvance(p_Text.mid(pieceStart, i + 1 - pieceStart)) > p_Width) {
            p_Breaks->append(i);
            pieceStart = i;
        }
    }
}

} // namespace

VersePage::VersePage(QScrollArea *p_Page, QLabel *p_Reference, QLabel *p_Text, QObject *p_Parent)
    : QObject(p_Parent),
      m_Page(p_Page), m_Reference{p_Reference, p_Reference->textFormat(), {}, {}, -1},
      m_Text{p_Text, p_Text->textFormat(), {}, {}, -1}
{
    // The labels ask for a new layout whenever their font or the page's size changes.
    m_Page->widget()->installEventFilter(this);
    m_Text.label->installEventFilter(this);
}

void VersePage::showVerse(int p_Ordinal, const QString &p_Reference, const QString &p_Text)
{
    m_Ordinal = p_Ordinal;
    m_ReferenceText = p_Reference;
    m_VerseText = p_Text;
    m_Marks.clear();
    render();
    emit shown();
}

void VersePage::clear()
{
    showVerse(-1, QString(), QString());
}

void VersePage::setMarks(const QVector<MatchFinder::Span> &p_Marks)
{
    if (p_Marks == m_Marks)
        return;
    m_Marks = p_Marks;
    draw(m_Text, m_VerseText, m_Marks, m_Text.breaks);
}

bool VersePage::isEmpty() const
{
    return m_ReferenceText.isEmpty();
}

int VersePage::ordinal() const
{
    return m_Ordinal;
}

QString VersePage::reference() const
{
    return m_ReferenceText;
}

QString VersePage::text() const
{
    return m_VerseText;
}

QVector<MatchFinder::Span> VersePage::marks() const
{
    return m_Marks;
}

bool VersePage::hasSelectedText() const
{
    return m_Text.label->hasSelectedText();
}

// The breaks are the layout's line separators; the verse itself holds none.
QString VersePage::selectedText() const
{
    return m_Text.label->selectedText().remove(QChar::LineSeparator);
}

bool VersePage::hasOverwideWord(const QString &p_Text, const QFont &p_Font, qreal p_Width)
{
    QTextLayout layout(p_Text, p_Font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    bool overwide = false;
    for (QTextLine line = layout.createLine(); line.isValid() && !overwide;
         line = layout.createLine()) {
        line.setLineWidth(p_Width);
        overwide = line.naturalTextWidth() > p_Width;
    }
    layout.endLayout();
    return overwide;
}

QVector<int> VersePage::overwideBreaks(const QString &p_Text, const QFontMetricsF &p_Metrics,
                                       qreal p_Width)
{
    QVector<int> breaks;
    int start = 0;
    while (start < p_Text.size()) {
        if (p_Text.at(start).isSpace()) {
            ++start;
            continue;
        }
        int end = start;
        while (end < p_Text.size() && !p_Text.at(end).isSpace())
            ++end;
        if (p_Metrics.horizontalAdvance(p_Text.mid(start, end - start)) > p_Width)
            addPieceBreaks(p_Text, start, end, p_Metrics, p_Width, &breaks);
        start = end;
    }
    return breaks;
}

bool VersePage::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Watched == m_Page->widget() &&
        (p_Event->type() == QEvent::LayoutRequest || p_Event->type() == QEvent::Resize))
        refit();
    // The copy key goes to the window's copy, which copies the selection as the verse has it.
    if (p_Watched == m_Text.label && p_Event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(p_Event)->matches(QKeySequence::Copy))
        return true;
    return QObject::eventFilter(p_Watched, p_Event);
}

// The label's accessible name carries the verse's plain words, also once its matches are marked,
// and reports no second change for the marks; the verse is spoken from the trees' items. The name
// is set last when the page empties, so it is never the old verse.
void VersePage::render()
{
    drawReference(true);
    if (!m_VerseText.isEmpty())
        m_Text.label->setAccessibleName(m_VerseText);
    draw(m_Text, m_VerseText, m_Marks, breaksFor(m_Text, m_VerseText));
    if (m_VerseText.isEmpty())
        m_Text.label->setAccessibleName(m_VerseText);
}

// A new size of the page or of the text may move the breaks; a label is drawn again only then.
void VersePage::refit()
{
    if (!measuredAsNow(m_Reference))
        drawReference(false);
    if (!measuredAsNow(m_Text)) {
        const QVector<int> breaks = breaksFor(m_Text, m_VerseText);
        if (breaks != m_Text.breaks)
            draw(m_Text, m_VerseText, m_Marks, breaks);
    }
}

bool VersePage::measuredAsNow(const Drawn &p_Drawn) const
{
    return m_Page->isVisible() && p_Drawn.font == p_Drawn.label->font() &&
           p_Drawn.width == lineWidth(p_Drawn.label);
}

void VersePage::draw(Drawn &p_Drawn, const QString &p_Text,
                     const QVector<MatchFinder::Span> &p_Marks, const QVector<int> &p_Breaks,
                     int p_PixelSize)
{
    p_Drawn.breaks = p_Breaks;
    p_Drawn.pixelSize = p_PixelSize;
    if (p_Marks.isEmpty() && p_Breaks.isEmpty() && p_PixelSize == 0) {
        p_Drawn.label->setTextFormat(p_Drawn.plainFormat);
        p_Drawn.label->setText(p_Text);
        return;
    }
    p_Drawn.label->setTextFormat(Qt::RichText);
    const QString html = MatchMarks::markedHtml(p_Text, p_Marks, p_Breaks);
    p_Drawn.label->setText(p_PixelSize == 0 ? html
                                            : QStringLiteral("<span style=\"font-size:%1px;\">%2"
                                                             "</span>")
                                                  .arg(p_PixelSize)
                                                  .arg(html));
}

// The reference grows with the text size only as far as its longest word fits a line, so that
// it breaks between its words and never inside one; the verse below goes on growing.
void VersePage::drawReference(bool p_Always)
{
    QVector<int> breaks = breaksFor(m_Reference, m_ReferenceText);
    int size = 0;
    if (!breaks.isEmpty()) {
        size = wholeWordsSize(m_ReferenceText, m_Reference.font, m_Reference.width);
        QFont smaller = m_Reference.font;
        smaller.setPixelSize(size);
        // Only a word wider than the page at the smallest size is still cut.
        breaks = hasOverwideWord(m_ReferenceText, smaller, m_Reference.width)
                     ? overwideBreaks(m_ReferenceText, QFontMetricsF(smaller), m_Reference.width)
                     : QVector<int>();
    }
    if (p_Always || breaks != m_Reference.breaks || size != m_Reference.pixelSize)
        draw(m_Reference, m_ReferenceText, {}, breaks, size);
}

// The largest pixel size below p_Font's at which each word of p_Text fits p_Width, down to a
// size no reader would ask for.
int VersePage::wholeWordsSize(const QString &p_Text, const QFont &p_Font, qreal p_Width)
{
    const int smallest = 8;
    int fits = smallest;
    int overwide = p_Font.pixelSize() > 0 ? p_Font.pixelSize() : QFontInfo(p_Font).pixelSize();
    QFont font = p_Font;
    while (overwide - fits > 1) {
        const int size = (fits + overwide) / 2;
        font.setPixelSize(size);
        (hasOverwideWord(p_Text, font, p_Width) ? overwide : fits) = size;
    }
    return fits;
}

// Until the page is shown its size is not yet the laid one; its first layout fits the words.
QVector<int> VersePage::breaksFor(Drawn &p_Drawn, const QString &p_Text) const
{
    if (!m_Page->isVisible()) {
        p_Drawn.width = -1;
        return {};
    }
    p_Drawn.font = p_Drawn.label->font();
    p_Drawn.width = lineWidth(p_Drawn.label);
    // Laid out once, most verses show that no word needs measuring.
    if (p_Text.isEmpty() || !hasOverwideWord(p_Text, p_Drawn.font, p_Drawn.width))
        return {};
    return overwideBreaks(p_Text, QFontMetricsF(p_Drawn.font), p_Drawn.width);
}

// Measured against the page's width less a vertical scroll bar, which a broken word may yet
// bring.
qreal VersePage::lineWidth(const QLabel *p_Label) const
{
    const QMargins around = m_Page->widget()->layout()->contentsMargins();
    QScrollBar *bar = m_Page->verticalScrollBar();
    return m_Page->viewport()->width() + (bar->isVisible() ? 0 : -bar->sizeHint().width()) -
           around.left() - around.right() - p_Label->contentsMargins().left() -
           p_Label->contentsMargins().right() - 2 * p_Label->margin();
}
