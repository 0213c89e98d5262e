#ifndef SCRIPTURETREE_H
#define SCRIPTURETREE_H

#include <QByteArray>
#include <QList>
#include <QStringList>

class BibleElement;

// The tree under p_Books as one list the tests can compare and print: "B name" for a book,
// "C name" for a chapter, "V name = text" for a verse, in document order.
QStringList describeTree(const QList<BibleElement *> &p_Books);

// A small scripture document around p_Books, and two books to put in it, with their trees as
// describeTree() lists them.
QByteArray bible(const QByteArray &p_Books);
extern const QByteArray genesis;
extern const QStringList genesisTree;
extern const QByteArray exodus;
extern const QStringList exodusTree;

#endif // SCRIPTURETREE_H
