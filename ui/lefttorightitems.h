#ifndef LEFTTORIGHTITEMS_H
#define LEFTTORIGHTITEMS_H

#include <QStyledItemDelegate>

// Draws an item's text left to right, as its English words are written, in a view laid out
// right to left too, where it stays against the right edge: laid out right to left, "1 Samuel"
// would read "Samuel 1".
class LeftToRightItems : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LeftToRightItems(QObject *p_Parent);

protected:
    void initStyleOption(QStyleOptionViewItem *p_Option, const QModelIndex &p_Index) const override;
};

#endif // LEFTTORIGHTITEMS_H
