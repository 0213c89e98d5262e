#ifndef SCRIPTUREINDEX_H
#define SCRIPTUREINDEX_H

#include <QList>
#include <QStringList>
#include <QVector>

#include <memory>

class BibleElement;

// Every verse of the loaded books by its ordinal, its place in the whole text (0 for the first
// verse of the first book): where it stands, its element, and back. Built once after loading
// and never changed, so any thread may read it.
class ScriptureIndex
{
public:
    // Indices into the books, the book's chapters and the chapter's verses.
    struct Place
    {
        int book = -1;
        int chapter = -1;
        int verse = -1;
    };

    ScriptureIndex() = default;
    explicit ScriptureIndex(const QList<BibleElement *> &p_Books);

    int verseCount() const;
    int bookCount() const;
    // The elements are only handed out, never read here: a reader on another thread may hold
    // the index after the elements are gone.
    BibleElement *book(int p_Book) const;
    BibleElement *chapter(int p_Book, int p_Chapter) const;
    BibleElement *verse(int p_Ordinal) const; // null outside the text
    Place placeOf(int p_Ordinal) const;       // all -1 outside the text
    // -1 for an element that is no verse of these books, or a place outside them. The first
    // call sorts the verses by their addresses, once, from whichever thread makes it.
    int ordinalOf(const BibleElement *p_Verse) const;
    int ordinalAt(int p_Book, int p_Chapter, int p_Verse) const;
    // One verse on (+1) or back (-1), past the last verse to the first and back.
    int stepped(int p_Ordinal, int p_Direction) const;
    // Whether p_To is the verse next to p_From in the books' order, no empty chapter or book
    // lying between them.
    bool adjoins(int p_From, int p_To, int p_Direction) const;

    QStringList bookNames() const;
    QVector<int> verseCounts(int p_Book) const; // per chapter
    QStringList texts() const;                  // of every verse, in order

private:
    struct Chapter
    {
        BibleElement *element = nullptr;
        int first = 0; // the ordinal of its first verse
        int count = 0;
    };

    QList<BibleElement *> m_Books;
    QVector<int> m_BookFirsts;            // the ordinal of each book's first verse
    QVector<QVector<Chapter>> m_Chapters; // per book
    struct ByAddress;

    QVector<BibleElement *> m_Verses;
    // The ordinals in the order of their elements' addresses: start-up never needs them.
    std::shared_ptr<ByAddress> m_ByAddress;
};

#endif // SCRIPTUREINDEX_H
