#include "fuzzcheck.h"

#include "bibleelement.h"
#include "scripturedocument.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <cstdio>
#include <cstdlib>

void fuzzRequire(bool p_Holds, const char *p_What)
{
    if (p_Holds)
        return;
    std::fprintf(stderr, "broken: %s\n", p_What);
    std::abort();
}

namespace {

// Walks books (depth 0), chapters (1) and verses (2), recording each element once.
void walk(BibleElement *p_Element, int p_Depth, QSet<QObject *> *p_Seen)
{
    fuzzRequire(!p_Seen->contains(p_Element), "an element is in the tree twice");
    p_Seen->insert(p_Element);
    const QList<BibleElement *> &children = p_Element->elements();
    fuzzRequire(p_Depth < 2 || children.isEmpty(), "a verse has elements");
    const QString prefix = p_Element->name() + QLatin1Char(p_Depth == 0 ? ' ' : ':');
    for (BibleElement *child : children) {
        fuzzRequire(child->name().startsWith(prefix), "a label does not extend its parent's");
        walk(child, p_Depth + 1, p_Seen);
    }
}

} // namespace

void checkParsedTree(const QString &p_Text)
{
    QObject owner;
    QList<BibleElement *> books;
    ScriptureDocument::parse(p_Text, &owner, books);

    QSet<QObject *> seen;
    for (BibleElement *book : books)
        walk(book, 0, &seen);
    const QObjectList created = owner.children();
    fuzzRequire(created.size() == seen.size(), "an element was created outside the tree");
    for (QObject *child : created)
        fuzzRequire(seen.contains(child), "an element was created outside the tree");
}

QByteArray fuzzBytes(const unsigned char *p_Data, size_t p_Size)
{
    return QByteArray(reinterpret_cast<const char *>(p_Data), int(p_Size));
}
