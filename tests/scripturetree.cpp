/*
 * Flattens a tree into prefixed lines with three nested loops, so that trees built separately can
 * be compared by content and order; empty books and chapters still get their line.
 */
#include "scripturetree.h"

#include "bibleelement.h"

QStringList describeTree(const QList<BibleElement *> &p_Books)
{
    QStringList tree;
    for (BibleElement *book : p_Books) {
        tree.append(QStringLiteral("B ") + book->name());
        for (BibleElement *chapter : book->elements()) {
            tree.append(QStringLiteral("C ") + chapter->name());
            for (BibleElement *verse : chapter->elements())
                tree.append(QStringLiteral("V ") + verse->name() + QStringLiteral(" = ") +
                            verse->text(0));
        }
    }
    return tree;
}
