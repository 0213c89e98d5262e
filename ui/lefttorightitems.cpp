#include "lefttorightitems.h"

LeftToRightItems::LeftToRightItems(QObject *p_Parent) : QStyledItemDelegate(p_Parent) {}

void LeftToRightItems::initStyleOption(QStyleOptionViewItem *p_Option,
                                       const QModelIndex &p_Index) const
{
    QStyledItemDelegate::initStyleOption(p_Option, p_Index);
    if (p_Option->direction != Qt::RightToLeft)
        return;
    // The side the text keeps to, now that the text itself reads left to right.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(Qt::RightToLeft, p_Option->displayAlignment) &
        Qt::AlignHorizontal_Mask;
    p_Option->direction = Qt::LeftToRight;
    p_Option->displayAlignment =
        (p_Option->displayAlignment & Qt::AlignVertical_Mask) | horizontal | Qt::AlignAbsolute;
}
