#ifndef REFERENCEPARSER_H
#define REFERENCEPARSER_H

#include "booknames.h"

#include <QList>
#include <QString>
#include <QVector>

class BibleElement;
class ReferenceText;
class ScriptureIndex;
struct VerseNumbers;

// Reads what a reader types to name a verse ("John 3:16", "1cor13", "Ps 23", "Jude 3",
// "Galations 5:22", "Rom 3:23; 6:23") against the books of the loaded text. It never opens a
// verse the reader may not have meant: a name that fits several books is settled only by
// numbers that fit one of them alone, and numbers past a book's end are refused, never clamped.
class ReferenceParser
{
public:
    struct Result
    {
        enum Status
        {
            Found,
            Unreadable,
            UnknownBook,
            Ambiguous,
            NoSuchChapter,
            NoSuchVerse,
        };
        Status status = Unreadable;
        // Indices into the books, the book's chapters and the chapter's verses, when Found.
        int book = -1;
        int chapter = -1;
        int verse = -1;
        // The verse's place in the whole text, when Found.
        int ordinal = -1;
        // A short explanation for the reader: why nothing was found, or, when Found, how the
        // text was read where that is not plain (a list, a misspelling); empty otherwise.
        QString message;
    };

    explicit ReferenceParser(const ScriptureIndex &p_Scripture);
    explicit ReferenceParser(const QList<BibleElement *> &p_Books);

    Result parse(const QString &p_Text) const;

private:
    struct Book
    {
        QString name;
        QVector<int> verseCounts; // per chapter
        int firstOrdinal = 0;     // of the book's first verse
    };
    struct BookPart
    {
        int first = 0; // tokens of the ordinal and the name
        int end = 0;
        int ordinal = 0;
        QStringList words;
    };

    static BookPart readBookPart(const ReferenceText &p_Text);
    // The verse the name and the numbers point at, or why there is none.
    Result locate(const BookNames::Reading &p_Reading, const QString &p_Typed,
                  const VerseNumbers &p_Numbers) const;
    Result resolve(int p_Book, const VerseNumbers &p_Numbers) const;
    Result ambiguous(const QVector<int> &p_Books, const QString &p_Typed,
                     BookNames::Reading::How p_How) const;
    Result unknown(const BookNames::Reading &p_Reading, const QString &p_Typed) const;
    QString placeOf(const Result &p_Result, const VerseNumbers &p_Numbers) const;
    QString namesOf(const QVector<int> &p_Books) const;

    QVector<Book> m_Books;
    BookNames m_Names;
};

#endif // REFERENCEPARSER_H
