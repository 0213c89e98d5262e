/*
 * Checks one data file by reading it three ways: from its decoded text, from the packed bytes, and
 * from an image made of the second result. Each reading gets its own owner object and book list,
 * so checkTree() can match that owner's children against what walk() reaches. Trees are compared
 * through outline(), which flattens them to strings. The first broken rule aborts the process, so
 * later checks can rely on the earlier ones.
 */
#include "fuzzcheck.h"

#include "bibleelement.h"
#include "scripturedocument.h"
#include "scriptureimage.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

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
    // Testing before descending also ends the recursion if an element is listed among its own
    // descendants.
    fuzzRequire(!p_Seen->contains(p_Element), "an element is in the tree twice");
    p_Seen->insert(p_Element);
    const QList<BibleElement *> &children = p_Element->elements();
    fuzzRequire(p_Depth < 2 || children.isEmpty(), "a verse has elements");
    // A book labelled "John" needs chapters starting with "John ", and a chapter "John 3" needs
    // verses starting with "John 3:", such as "John 3:16".
    const QString prefix = p_Element->name() + QLatin1Char(p_Depth == 0 ? ' ' : ':');
    for (BibleElement *child : children) {
        fuzzRequire(child->name().startsWith(prefix), "a label does not extend its parent's");
        walk(child, p_Depth + 1, p_Seen);
    }
}

// The tree as one list: each element's label, and each verse's text after it.
QStringList outline(const QList<BibleElement *> &p_Elements, int p_Depth = 0)
{
    QStringList lines;
    for (BibleElement *element : p_Elements) {
        lines << element->name();
        // Only verses are asked for text, since text(0) needs at least one stored entry.
        if (p_Depth == 2)
            lines << element->text(0);
        lines << outline(element->elements(), p_Depth + 1);
    }
    return lines;
}

void checkTree(const QObject &p_Owner, const QList<BibleElement *> &p_Books)
{
    // One set serves all books, so an element shared by two of them is caught as well.
    QSet<QObject *> seen;
    for (BibleElement *book : p_Books)
        walk(book, 0, &seen);
    const QObjectList created = p_Owner.children();
    // Equal counts alone could hide a stray child offset by a tree element with another parent;
    // together with the loop below they prove both sets equal.
    fuzzRequire(created.size() == seen.size(), "an element was created outside the tree");
    for (QObject *child : created)
        fuzzRequire(seen.contains(child), "an element was created outside the tree");
}

} // namespace

namespace {

// Rebuilds the tree from the image of what reading p_Packed gave: it must be exactly that.
void checkImage(const QByteArray &p_Packed, ScriptureDocument::ReadResult p_Outcome,
                const QString &p_Why, const QList<BibleElement *> &p_Books)
{
    const QByteArray image = ScriptureImage::make(p_Packed, p_Outcome, p_Why, p_Books);
    fuzzRequire(!image.isEmpty(), "a tree the reader built gets no image");
    QObject owner;
    QList<BibleElement *> books;
    // Starts as NoText, so any other expected outcome matches only if build() stores it.
    ScriptureDocument::ReadResult outcome = ScriptureDocument::ReadResult::NoText;
    QString why;
    fuzzRequire(ScriptureImage::build(image, p_Packed.constData(), p_Packed.size(), &owner, books,
                                      &outcome, &why),
                "an image is refused for the bytes it was made from");
    checkTree(owner, books);
    fuzzRequire(outcome == p_Outcome && why == p_Why, "an image gives another outcome");
    fuzzRequire(outline(books) == outline(p_Books), "an image gives another tree");
}

} // namespace

void checkDataFile(const QByteArray &p_Packed, const QByteArray &p_Document)
{
    QObject owner;
    QList<BibleElement *> books;
    const QString text = ScriptureDocument::decode(p_Document);
    const bool wellFormed = ScriptureDocument::parse(text, &owner, books);
    checkTree(owner, books);

    // The loader reads the unpacked bytes themselves; that must come to the same.
    QObject bytesOwner;
    QList<BibleElement *> bytesBooks;
    QString why;
    const ScriptureDocument::ReadResult outcome = ScriptureDocument::readPacked(
        p_Packed.constData(), p_Packed.size(), &bytesOwner, bytesBooks, &why);
    checkTree(bytesOwner, bytesBooks);
    if (outcome == ScriptureDocument::ReadResult::NoText) {
        fuzzRequire(text.isEmpty(), "a document with text is read as none");
    } else {
        // Here every outcome but Complete must go with parse() having returned false.
        fuzzRequire((outcome == ScriptureDocument::ReadResult::Complete) == wellFormed,
                    "the bytes and the text differ in being well-formed");
        fuzzRequire(outline(bytesBooks) == outline(books),
                    "the bytes and the text make other trees");
    }
    // Runs for NoText too, so the image must also reproduce that outcome.
    checkImage(p_Packed, outcome, why, bytesBooks);
}

QByteArray fuzzBytes(const unsigned char *p_Data, size_t p_Size)
{
    return QByteArray(reinterpret_cast<const char *>(p_Data), int(p_Size));
}
