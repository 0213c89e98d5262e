#ifndef SCRIPTURETREE_H
#define SCRIPTURETREE_H

#include <QList>
#include <QStringList>

class BibleElement;

// The tree under p_Books as one list the tests can compare and print: "B name" for a book,
// "C name" for a chapter, "V name = text" for a verse, in document order.
QStringList describeTree(const QList<BibleElement *> &p_Books);

#endif // SCRIPTURETREE_H
