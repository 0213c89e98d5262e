#ifndef REFERENCEPARSER_H
#define REFERENCEPARSER_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class BibleElement;

// Reads what a reader types to name a verse ("John 3:16", "1cor13", "Ps 23", "Jude 3") against
// the books of the loaded text: their own names, other spellings and the usual abbreviations, in
// any case, with or without spaces and dots. A prefix that more than one book shares is never
// settled by guessing.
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
        QString message; // a short explanation for the reader, unless Found
    };

    explicit ReferenceParser(const QList<BibleElement *> &p_Books);

    Result parse(const QString &p_Text) const;

private:
    struct Book
    {
        QString name;
        QStringList names; // keys of the book's name and its other spellings
        QStringList abbreviations;
        QVector<int> verseCounts; // per chapter
    };

    QVector<int> booksMatching(const QString &p_Key) const;
    Result resolve(int p_Book, const QString &p_Chapter, const QString &p_Verse) const;

    QVector<Book> m_Books;
};

#endif // REFERENCEPARSER_H
