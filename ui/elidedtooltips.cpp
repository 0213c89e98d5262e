/*
 * Tool tip events arrive at a view's viewport, so watch() filters that, and eventFilter() finds
 * the view it belongs to and answers only for an item whose delegate wants more width than its row
 * has.
 */
#include "elidedtooltips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// The delegate wants more room than the row gives exactly when it cuts the text short.
bool isElided(QAbstractItemView *p_View, const QModelIndex &p_Index, const QRect &p_Row)
{
    QStyleOptionViewItem option;
    option.initFrom(p_View);
    option.rect = p_Row;
    option.font = p_View->font();
    option.textElideMode = p_View->textElideMode();
    // A hint of 180 pixels in a row of 150 counts as cut short; exactly 150 does not.
    return p_View->itemDelegate(p_Index)->sizeHint(option, p_Index).width() > p_Row.width();
}

} // namespace

ElidedToolTips::ElidedToolTips(QObject *p_Parent) : QObject(p_Parent) {}

void ElidedToolTips::watch(QAbstractItemView *p_View)
{
    m_Views.append(p_View);
    p_View->viewport()->installEventFilter(this);
}

bool ElidedToolTips::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() != QEvent::ToolTip)
        return QObject::eventFilter(p_Watched, p_Event);
    for (QAbstractItemView *view : qAsConst(m_Views)) {
        if (view->viewport() != p_Watched)
            continue;
        auto *help = static_cast<QHelpEvent *>(p_Event);
        const QModelIndex index = view->indexAt(help->pos());
        const QRect row = view->visualRect(index);
        // Validity is tested first, as empty space has no item to measure; leaving the loop passes
        // the event on to the view.
        if (!index.isValid() || !isElided(view, index, row))
            break;
        // Given the row, the tip closes once the mouse leaves it.
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(),
                           view->viewport(), row);
        return true;
    }
    return QObject::eventFilter(p_Watched, p_Event);
}
