#include "readingpage.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

namespace {

// Breaks nothing visibly: a zero-width space only lets a line end there.
const QChar addedBreak(0x200B);

// One character as shown, and where it stands in the text given.
struct Shown
{
    QChar character;
    int at;
};

// What an entity of escaped text stands for; any other counts as a letter of its word.
QChar entityCharacter(const QString &p_Name)
{
    static const QHash<QString, QChar> entities = {{QStringLiteral("amp"), QLatin1Char('&')},
                                                   {QStringLiteral("lt"), QLatin1Char('<')},
                                                   {QStringLiteral("gt"), QLatin1Char('>')},
                                                   {QStringLiteral("quot"), QLatin1Char('"')},
                                                   {QStringLiteral("#39"), QLatin1Char('\'')}};
    return entities.value(p_Name, QLatin1Char('x'));
}

// The characters a reader sees, tags left out and entities read, each with its place.
QVector<Shown> shownCharacters(const QString &p_Text, bool p_Rich)
{
    QVector<Shown> shown;
    for (int i = 0; i < p_Text.size(); ++i) {
        const QChar c = p_Text.at(i);
        if (p_Rich && c == QLatin1Char('<')) {
            const int end = p_Text.indexOf(QLatin1Char('>'), i);
            i = end < 0 ? p_Text.size() : end;
            continue;
        }
        if (p_Rich && c == QLatin1Char('&')) {
            const int end = p_Text.indexOf(QLatin1Char(';'), i);
            if (end > i) {
                shown.append({entityCharacter(p_Text.mid(i + 1, end - i - 1)), i});
                i = end;
                continue;
            }
        }
        shown.append({c, i});
    }
    return shown;
}

// Where a word is cut into pieces each as wide as a line allows, measured as the word is laid.
QVector<int> pieceBreaks(const QVector<Shown> &p_Word, const QFontMetricsF &p_Metrics,
                         qreal p_Width)
{
    QVector<int> breaks;
    QString piece;
    for (const Shown &letter : p_Word) {
        piece += letter.character;
        if (piece.size() > 1 && p_Metrics.horizontalAdvance(piece) > p_Width) {
            breaks.append(letter.at);
            piece = letter.character;
        }
    }
    return breaks;
}

} // namespace

ReadingPage::ReadingPage(QScrollArea *p_Page, QLabel *p_Reference, QLabel *p_Text,
                         QObject *p_Parent)
    : QObject(p_Parent), m_Page(p_Page), m_Reference(p_Reference), m_Text(p_Text)
{
    // Every line wraps within the page, so nothing lies beside it to scroll to.
    m_Page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A stop of the Tab order, for the keys below; a click leaves the focus where it was.
    m_Page->setFocusPolicy(Qt::TabFocus);
    // A screen reader says nothing of a focused container without a name.
    m_Page->setAccessibleName(tr("Verse"));
    m_Page->setAccessibleDescription(
        tr("Up, Down, Shift+Page Up, Shift+Page Down, Home and End scroll the verse"));
    m_Page->installEventFilter(this);
    m_Page->widget()->installEventFilter(this);
}

QString ReadingPage::withoutAddedBreaks(QString p_Text)
{
    return p_Text.remove(addedBreak);
}

QString ReadingPage::breakingOverwideWords(const QString &p_Text, bool p_Rich,
                                           const QFontMetricsF &p_Metrics, qreal p_Width)
{
    QString text = withoutAddedBreaks(p_Text);
    const QVector<Shown> shown = shownCharacters(text, p_Rich);
    QVector<int> breaks; // places in the text, ascending
    int start = 0;
    while (start < shown.size()) {
        if (shown.at(start).character.isSpace()) {
            ++start;
            continue;
        }
        int end = start;
        QString word;
        while (end < shown.size() && !shown.at(end).character.isSpace())
            word += shown.at(end++).character;
        if (p_Metrics.horizontalAdvance(word) > p_Width)
            breaks += pieceBreaks(shown.mid(start, end - start), p_Metrics, p_Width);
        start = end;
    }
    for (int i = breaks.size() - 1; i >= 0; --i)
        text.insert(breaks.at(i), addedBreak);
    return text;
}

bool ReadingPage::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Watched == m_Page && p_Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(p_Event);
        return scrollByKey(key->key(), key->modifiers());
    }
    // The labels ask for a new layout whenever their text or size changes.
    if (p_Watched == m_Page->widget() &&
        (p_Event->type() == QEvent::LayoutRequest || p_Event->type() == QEvent::Resize)) {
        if (m_Reference->text() != m_ShownReference) {
            m_ShownReference = m_Reference->text();
            m_Page->verticalScrollBar()->setValue(0);
        }
        fitWords(m_Reference);
        fitWords(m_Text);
    }
    return QObject::eventFilter(p_Watched, p_Event);
}

// Measured against the page's width less a vertical scroll bar, which a broken word may yet
// bring.
void ReadingPage::fitWords(QLabel *p_Label)
{
    const QMargins around = m_Page->widget()->layout()->contentsMargins();
    QScrollBar *bar = m_Page->verticalScrollBar();
    const int width = m_Page->viewport()->width() +
                      (bar->isVisible() ? 0 : -bar->sizeHint().width()) - around.left() -
                      around.right() - p_Label->contentsMargins().left() -
                      p_Label->contentsMargins().right() - 2 * p_Label->margin();
    const bool rich =
        p_Label->textFormat() == Qt::RichText ||
        (p_Label->textFormat() == Qt::AutoText && Qt::mightBeRichText(p_Label->text()));
    const QString fitted =
        breakingOverwideWords(p_Label->text(), rich, QFontMetricsF(p_Label->font()), width);
    if (fitted != p_Label->text()) {
        if (p_Label == m_Reference && m_ShownReference == p_Label->text())
            m_ShownReference = fitted;
        p_Label->setText(fitted);
    }
}

// Up and Down by a line, Shift+PageUp and Shift+PageDown by a page, Home and End to either end:
// PageUp and PageDown alone step to the neighbouring verse.
bool ReadingPage::scrollByKey(int p_Key, Qt::KeyboardModifiers p_Modifiers)
{
    QScrollBar *bar = m_Page->verticalScrollBar();
    const bool shift = p_Modifiers == Qt::ShiftModifier;
    const bool plain = p_Modifiers == Qt::NoModifier || p_Modifiers == Qt::KeypadModifier;
    if (plain && p_Key == Qt::Key_Up)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (plain && p_Key == Qt::Key_Down)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (shift && p_Key == Qt::Key_PageUp)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (shift && p_Key == Qt::Key_PageDown)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (plain && p_Key == Qt::Key_Home)
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (plain && p_Key == Qt::Key_End)
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    else
        return false;
    return true;
}
