#include "scriptureindex.h"

#include "bibleelement.h"

ScriptureIndex::ScriptureIndex(const QList<BibleElement *> &p_Books) : m_Books(p_Books)
{
    m_Chapters.reserve(m_Books.size());
    for (int b = 0; b < m_Books.size(); ++b) {
        QVector<Chapter> chapters;
        const QList<BibleElement *> &chapterElements = m_Books.at(b)->elements();
        chapters.reserve(chapterElements.size());
        for (int c = 0; c < chapterElements.size(); ++c) {
            const QList<BibleElement *> &verses = chapterElements.at(c)->elements();
            chapters.append({chapterElements.at(c), int(m_Verses.size()), int(verses.size())});
            for (int v = 0; v < verses.size(); ++v) {
                m_Verses.append(verses.at(v));
                m_Places.append({b, c, v});
            }
        }
        m_Chapters.append(chapters);
    }
    m_Ordinals.reserve(m_Verses.size());
    for (int i = 0; i < m_Verses.size(); ++i)
        m_Ordinals.insert(m_Verses.at(i), i);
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
    return m_Chapters.value(p_Book).value(p_Chapter).element;
}

BibleElement *ScriptureIndex::verse(int p_Ordinal) const
{
    return m_Verses.value(p_Ordinal);
}

ScriptureIndex::Place ScriptureIndex::placeOf(int p_Ordinal) const
{
    return m_Places.value(p_Ordinal);
}

int ScriptureIndex::ordinalOf(const BibleElement *p_Verse) const
{
    return m_Ordinals.value(p_Verse, -1);
}

int ScriptureIndex::ordinalAt(int p_Book, int p_Chapter, int p_Verse) const
{
    if (p_Book < 0 || p_Book >= m_Chapters.size())
        return -1;
    const QVector<Chapter> &chapters = m_Chapters.at(p_Book);
    if (p_Chapter < 0 || p_Chapter >= chapters.size())
        return -1;
    const Chapter &chapter = chapters.at(p_Chapter);
    return p_Verse >= 0 && p_Verse < chapter.count ? chapter.first + p_Verse : -1;
}

int ScriptureIndex::stepped(int p_Ordinal, int p_Direction) const
{
    const int count = m_Verses.size();
    if (count == 0)
        return -1;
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
        return to.chapter == from.chapter || to.chapter == from.chapter + p_Direction;
    }
    // Across books: out of the end chapter of one, into the first chapter met of the next.
    const int books = m_Books.size();
    const int lastFrom = m_Chapters.at(from.book).size() - 1;
    const int lastTo = m_Chapters.at(to.book).size() - 1;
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
