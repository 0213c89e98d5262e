/*
 * Builds a context menu afresh for each request, so that its items and their enabled state follow
 * the selection, verse and zoom of that moment. The event filter catches the request on the page
 * or a widget in it and opens what build() returns. Copying and going to a reference leave as
 * signals of this object, while the size items call the zoom's slots directly.
 */
#include "versemenu.h"

#include "textzoom.h"
#include "versepage.h"

#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

// p_Member is a SIGNAL() or SLOT() string, so an item can pass its trigger on as a signal of
// p_Receiver; a misspelt one fails only at run time.
QAction *addAction(QMenu *p_Menu, const QString &p_Text, const QKeySequence &p_Keys,
                   const QObject *p_Receiver, const char *p_Member, bool p_Enabled = true)
{
    QAction *action = p_Menu->addAction(p_Text, p_Receiver, p_Member);
    // Shown beside the text; the window's own shortcuts do the work outside the menu.
    action->setShortcut(p_Keys);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(p_Enabled);
    return action;
}

} // namespace

VerseMenu::VerseMenu(QWidget *p_Page, const VersePage *p_Verse, TextZoom *p_Zoom, QObject *p_Parent)
    : QObject(p_Parent), m_Page(p_Page), m_Verse(p_Verse), m_Zoom(p_Zoom)
{
    // The label's own menu offers a "Copy" that is greyed without a selection.
    m_Page->installEventFilter(this);
    // Nested widgets are found too, but only those that exist now: one added later is not watched.
    for (QWidget *widget : m_Page->findChildren<QWidget *>())
        widget->installEventFilter(this);
}

QMenu *VerseMenu::build(QWidget *p_Parent) const
{
    auto *menu = new QMenu(p_Parent);
    menu->setObjectName(QStringLiteral("verse_menu"));
    const bool selected = m_Verse->hasSelectedText();
    // Ctrl+C copies the selection where there is one, else the verse.
    if (selected)
        addAction(menu, tr("Copy selection"), QKeySequence::Copy, this,
                  SIGNAL(copySelectionRequested()));
    addAction(menu,
              m_Verse->isEmpty() ? tr("Copy verse")
                                 : tr("Copy \u201c%1\u201d").arg(m_Verse->reference()),
              selected ? QKeySequence() : QKeySequence(QKeySequence::Copy), this,
              SIGNAL(copyVerseRequested()), !m_Verse->isEmpty());
    menu->addSeparator();
    addAction(menu, tr("Go to a reference\u2026"), QKeySequence(Qt::CTRL | Qt::Key_G), this,
              SIGNAL(goToRequested()));
    menu->addSeparator();
    const QVector<int> &steps = TextZoom::steps();
    // Greyed at the end of the steps: at 300 percent nothing is larger, at 75 nothing smaller.
    addAction(menu, tr("Larger text"), QKeySequence(QKeySequence::ZoomIn), m_Zoom, SLOT(zoomIn()),
              m_Zoom->percent() < steps.last());
    addAction(menu, tr("Smaller text"), QKeySequence(QKeySequence::ZoomOut), m_Zoom,
              SLOT(zoomOut()), m_Zoom->percent() > steps.first());
    addAction(menu, tr("Usual text size"), QKeySequence(Qt::CTRL | Qt::Key_0), m_Zoom,
              SLOT(reset()), m_Zoom->percent() != 100);
    return menu;
}

bool VerseMenu::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(p_Watched, p_Event);
    auto *event = static_cast<QContextMenuEvent *>(p_Event);
    QMenu *menu = build(m_Page);
    // popup() returns at once, so the menu must outlive this call; closing deletes it, else each
    // request would leave one under the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
}
