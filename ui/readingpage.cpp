#include "readingpage.h"

#include "versepage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

ReadingPage::ReadingPage(QScrollArea *p_Page, VersePage *p_Verse, QObject *p_Parent)
    : QObject(p_Parent), m_Page(p_Page), m_Verse(p_Verse), m_ShownOrdinal(p_Verse->ordinal())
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
    connect(m_Verse, SIGNAL(shown()), this, SLOT(showFromTop()));
}

bool ReadingPage::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Watched == m_Page && p_Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(p_Event);
        return scrollByKey(key->key(), key->modifiers());
    }
    return QObject::eventFilter(p_Watched, p_Event);
}

// The same verse shown again, as a hit clicked twice, keeps its place.
void ReadingPage::showFromTop()
{
    if (m_Verse->ordinal() == m_ShownOrdinal)
        return;
    m_ShownOrdinal = m_Verse->ordinal();
    m_Page->verticalScrollBar()->setValue(0);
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
