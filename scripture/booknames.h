#ifndef BOOKNAMES_H
#define BOOKNAMES_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads the name of a book as a reader types it: the loaded text's own names, other and longer
// names ("Song of Songs", "Gospel of John"), the usual abbreviations, the start of a name, and a
// slight misspelling when only one book comes near. It says how it read the name, so that the
// caller can tell the reader and, where more than one book fits, let the numbers decide.
class BookNames
{
public:
    struct Reading
    {
        enum How
        {
            None,      // no book: closest holds the nearest names, if any
            Exact,     // a name or abbreviation typed whole
            Prefix,    // the start of a name
            NoOrdinal, // a numbered book's name without its number ("Corinthians")
            Respelled, // a misspelling close to one book only
            TooShort,  // one letter, which books share or which is too little to go on
        };
        How how = None;
        QVector<int> books; // indices of the books it could be, likeliest first
        QVector<int> closest;
    };

    // p_Names are the loaded books' names, in order.
    explicit BookNames(const QStringList &p_Names);

    // p_Ordinal is the number typed before the name (0 for none); p_Words the name's words,
    // case folded.
    Reading read(int p_Ordinal, const QStringList &p_Words) const;

private:
    struct Entry
    {
        QString stem; // letters without the ordinal
        int ordinal = 0;
        int book = -1;
        bool own = false;          // the loaded text's own name for the book
        bool abbreviation = false; // never read by its start
    };

    void addEntry(int p_Book, const QString &p_Key, bool p_Own, bool p_Abbreviation);
    Reading readWhole(int p_Ordinal, const QString &p_Stem) const;
    Reading readStart(int p_Ordinal, const QString &p_Stem) const;
    Reading readRespelled(int p_Ordinal, const QString &p_Stem) const;
    void rank(QVector<int> *p_Books) const;

    QVector<Entry> m_Entries;
    QHash<QString, QVector<int>> m_Exact; // "1cor" → books
    QVector<int> m_Rank;                  // per book, lower is likelier
    int m_LongestStem = 0;
};

#endif // BOOKNAMES_H
