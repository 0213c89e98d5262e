/*
 * Lays the verses of all books end to end in one flat list and answers questions of place from
 * running totals. The constructor records where each book and chapter starts in that list;
 * placeOf() searches those starts and ordinalAt() adds to them. Finding an ordinal from an element
 * needs a second ordering, by address, which ordinalOf() sorts on first use. bookNames() and
 * texts() read the elements when called, so those must still be alive then.
 */
#include "scriptureindex.h"

#include "bibleelement.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <numeric>

// Held by shared pointer because a once_flag can be neither copied nor moved; copies of an index
// share one flag and one sorted list.
struct ScriptureIndex::ByAddress
{
    std::once_flag sorted;
    QVector<int> ordinals;
};

ScriptureIndex::ScriptureIndex(const QList<BibleElement *> &p_Books) : m_Books(p_Books)
{
    m_BookFirsts.reserve(m_Books.size());
    m_Chapters.resize(m_Books.size());
    int verses = 0;
    for (int b = 0; b < m_Books.size(); ++b) {
        m_BookFirsts.append(verses);
        const QList<BibleElement *> &chapters = m_Books.at(b)->elements();
        m_Chapters[b].reserve(chapters.size());
        for (BibleElement *chapter : chapters) {
            // Chapters of 3, 0 and 2 verses get the firsts 0, 3 and 3, and leave the total at 5.
            m_Chapters[b].append({chapter, verses, int(chapter->elements().size())});
            verses += chapter->elements().size();
        }
    }
    m_Verses.reserve(verses);
    for (const QVector<Chapter> &chapters : qAsConst(m_Chapters)) {
        for (const Chapter &chapter : chapters) {
            for (BibleElement *verse : chapter.element->elements())
                m_Verses.append(verse);
        }
    }
    m_ByAddress = std::make_shared<ByAddress>();
}

int ScriptureIndex::verseCount() const
{
    return m_Verses.size();
}

int ScriptureIndex::bookCount() const
{
    return m_Books.size();
}

BibleElement *ScriptureIndex::book(int p_Book) const
{
    return m_Books.value(p_Book);
}

BibleElement *ScriptureIndex::chapter(int p_Book, int p_Chapter) const
{
    // Indices out of range end in a default Chapter, whose element is null.
    return m_Chapters.value(p_Book).value(p_Chapter).element;
}

BibleElement *ScriptureIndex::verse(int p_Ordinal) const
{
    return m_Verses.value(p_Ordinal);
}

// An empty book or chapter starts where the next one does, so the last start at or before the
// ordinal is the one that holds it.
ScriptureIndex::Place ScriptureIndex::placeOf(int p_Ordinal) const
{
    Place place;
    if (p_Ordinal < 0 || p_Ordinal >= m_Verses.size())
        return place;
    // With book firsts 0, 5, 5 and ordinal 5, upper_bound gives index 3, less one is book 2, past
    // the empty book 1. The first entry is 0, so a valid ordinal never yields -1.
    place.book = int(std::upper_bound(m_BookFirsts.cbegin(), m_BookFirsts.cend(), p_Ordinal) -
                     m_BookFirsts.cbegin()) -
                 1;
    const QVector<Chapter> &chapters = m_Chapters.at(place.book);
    place.chapter = int(std::upper_bound(chapters.cbegin(), chapters.cend(), p_Ordinal,
                                         [](int p_At, const Chapter &p_Chapter) {
                                             return p_At < p_Chapter.first;
                                         }) -
                        chapters.cbegin()) -
                    1;
    place.verse = p_Ordinal - chapters.at(place.chapter).first;
    return place;
}

int ScriptureIndex::ordinalOf(const BibleElement *p_Verse) const
{
    // A default-constructed index has no list to sort and no verses to find.
    if (!m_ByAddress)
        return -1;
    // std::less orders pointers to unrelated objects, which a plain < does not guarantee.
    const std::less<const BibleElement *> before;
    QVector<int> &ordinals = m_ByAddress->ordinals;
    // Threads arriving during the sort wait here for it to finish; afterwards the list is only
    // read.
    std::call_once(m_ByAddress->sorted, [this, &ordinals, before] {
        ordinals.resize(m_Verses.size());
        std::iota(ordinals.begin(), ordinals.end(), 0);
        std::sort(ordinals.begin(), ordinals.end(), [this, before](int p_A, int p_B) {
            return before(m_Verses.at(p_A), m_Verses.at(p_B));
        });
    });
    // Compares addresses alone, so p_Verse is not dereferenced and may point to any element.
    const auto found =
        std::lower_bound(ordinals.cbegin(), ordinals.cend(), p_Verse,
                         [this, before](int p_Ordinal, const BibleElement *p_Sought) {
                             return before(m_Verses.at(p_Ordinal), p_Sought);
                         });
    return found != ordinals.cend() && m_Verses.at(*found) == p_Verse ? *found : -1;
}

int ScriptureIndex::ordinalAt(int p_Book, int p_Chapter, int p_Verse) const
{
    if (p_Book < 0 || p_Book >= m_Chapters.size())
        return -1;
    const QVector<Chapter> &chapters = m_Chapters.at(p_Book);
    if (p_Chapter < 0 || p_Chapter >= chapters.size())
        return -1;
    const Chapter &chapter = chapters.at(p_Chapter);
    // Without the check against count, a verse number too high would land in a later chapter.
    return p_Verse >= 0 && p_Verse < chapter.count ? chapter.first + p_Verse : -1;
}

int ScriptureIndex::stepped(int p_Ordinal, int p_Direction) const
{
    const int count = m_Verses.size();
    if (count == 0)
        return -1;
    // The remainder can be negative: of 10 verses, 0 stepped by -1 gives -1, then 9 after adding
    // the count.
    return ((p_Ordinal + p_Direction) % count + count) % count;
}

bool ScriptureIndex::adjoins(int p_From, int p_To, int p_Direction) const
{
    const Place from = placeOf(p_From);
    const Place to = placeOf(p_To);
    if (from.book < 0 || to.book < 0)
        return false;
    if (from.book == to.book) {
        if (p_To - p_From != p_Direction)
            return false;
        // Ordinals skip over empty chapters, so neighbouring numbers are not enough: from chapter
        // 3 to 5 across an empty 4 is refused.
        return to.chapter == from.chapter || to.chapter == from.chapter + p_Direction;
    }
    // Across books: out of the end chapter of one, into the first chapter met of the next.
    const int books = m_Books.size();
    const int lastFrom = m_Chapters.at(from.book).size() - 1;
    const int lastTo = m_Chapters.at(to.book).size() - 1;
    // Books wrap round as verses do in stepped(): from the last of 3, +1 gives book 0. An empty
    // end chapter holds no ordinal, so it can never equal from.chapter or to.chapter.
    return to.book == ((from.book + p_Direction) % books + books) % books &&
           from.chapter == (p_Direction > 0 ? lastFrom : 0) &&
           to.chapter == (p_Direction > 0 ? 0 : lastTo);
}

QStringList ScriptureIndex::bookNames() const
{
    QStringList names;
    names.reserve(m_Books.size());
    for (BibleElement *book : m_Books)
        names << book->name();
    return names;
}

QVector<int> ScriptureIndex::verseCounts(int p_Book) const
{
    QVector<int> counts;
    // A book out of range gives an empty list.
    for (const Chapter &chapter : m_Chapters.value(p_Book))
        counts << chapter.count;
    return counts;
}

QStringList ScriptureIndex::texts() const
{
    QStringList texts;
    texts.reserve(m_Verses.size());
    for (BibleElement *verse : m_Verses)
        texts << verse->text(0);
    return texts;
}
