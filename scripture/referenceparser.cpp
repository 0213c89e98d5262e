/*
 * Turns a typed reference such as "John 3:16" into a book, chapter, verse and running verse
 * number, or into a message that says why it cannot. The constructor takes the names and verse
 * counts from the scripture index; afterwards parsing only reads them. parse splits the text into
 * tokens, takes the ordinal and name from the front, lets BookNames propose books and VerseNumbers
 * read what follows. locate then picks one book, using the numbers where several fit, and resolve
 * checks those numbers against the verse counts. Book indices mean the same in BookNames and
 * m_Books, since both follow the index's order.
 */
#include "referenceparser.h"

#include "referencetext.h"
#include "scriptureindex.h"
#include "versenumbers.h"

namespace {

using Token = ReferenceText::Token;

// How many characters of what was typed a message quotes: enough for any reference.
constexpr int QuotedLength = 24;

// p_Text in quotes, shortened when long: a message quotes what was typed, and must still fit
// under the field after a paste of a page.
QString quoted(const QString &p_Text)
{
    QString text = p_Text;
    // The result keeps to 24 characters inside the quotes: a text of 25 becomes its first 23 and
    // an ellipsis.
    if (text.size() > QuotedLength) {
        int keep = QuotedLength - 1;
        // A cut between the two halves of a surrogate pair would leave a broken character, so the
        // whole pair goes.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text = text.left(keep).trimmed() + QChar(0x2026);
    }
    return QChar(0x201c) + text + QChar(0x201d);
}

// False past the last token, so callers may look ahead without checking the size; p_At must not be
// negative.
bool isWord(const QVector<Token> &p_Tokens, int p_At)
{
    return p_At < p_Tokens.size() && p_Tokens.at(p_At).kind == Token::Word;
}

bool isMark(const QVector<Token> &p_Tokens, int p_At, QChar p_Mark)
{
    return p_At < p_Tokens.size() && p_Tokens.at(p_At).kind == Token::Mark &&
           p_Tokens.at(p_At).text == p_Mark;
}

// The index of the word after p_At, past one full stop ("1. John", "I. Cor"), or -1.
int wordAfter(const QVector<Token> &p_Tokens, int p_At)
{
    // Only one full stop is stepped over: "1.. John" gives -1, and the 1 is then no ordinal.
    int next = p_At + 1;
    if (isMark(p_Tokens, next, QLatin1Char('.')))
        ++next;
    return isWord(p_Tokens, next) ? next : -1;
}

// The number before a book's name: "1", "1st", "I", "First"; 0 when there is none, and a
// number that no book has (4 or more) as it is.
int readOrdinal(const QVector<Token> &p_Tokens, int *p_At)
{
    static const QStringList romans = {QStringLiteral("i"), QStringLiteral("ii"),
                                       QStringLiteral("iii")};
    static const QStringList words = {QStringLiteral("first"), QStringLiteral("second"),
                                      QStringLiteral("third")};
    static const QStringList suffixes = {QStringLiteral("st"), QStringLiteral("nd"),
                                         QStringLiteral("rd"), QStringLiteral("th")};
    const Token &token = p_Tokens.at(*p_At);
    int next = wordAfter(p_Tokens, *p_At);
    // An ordinal needs a word behind it, so the 3 of "3:16" is none, and a lone "I" stays a word
    // of the name.
    if (next < 0)
        return 0;
    int ordinal = 0;
    if (token.kind == Token::Number) {
        // Anything over two characters becomes 99, a number no book has, so toInt never sees a
        // number too long for it.
        ordinal = token.folded.size() > 2 ? 99 : token.folded.toInt();
        // The suffix must be glued to the number and have a word after it. In "1st John" it is
        // skipped; in "1 St John" the "st" stays in the name, where BookNames drops it as a
        // filler.
        if (next == *p_At + 1 && !p_Tokens.at(next).spaceBefore &&
            suffixes.contains(p_Tokens.at(next).folded) && wordAfter(p_Tokens, next) > 0)
            next = wordAfter(p_Tokens, next);
    } else {
        // indexOf gives -1 for a word in neither list, which the + 1 turns into 0, no ordinal;
        // "ii" and "second" both give 2.
        ordinal = std::max(romans.indexOf(token.folded), words.indexOf(token.folded)) + 1;
    }
    if (ordinal > 0)
        *p_At = next;
    return ordinal;
}

bool hasNumber(const ReferenceText &p_Text)
{
    for (const Token &token : p_Text.tokens()) {
        if (token.kind == Token::Number)
            return true;
    }
    return false;
}

// The status stays as Result sets it by default; only the message is filled in.
ReferenceParser::Result unreadable(const QString &p_Message)
{
    ReferenceParser::Result result;
    result.message = p_Message;
    return result;
}

// "A or B", "A, B or C"; past five names the rest are counted.
QString alternatives(QStringList p_Names)
{
    const int shown = 5;
    // The count takes the fifth place: seven names show four and "3 more". Six show four and "2
    // more", so "1 more" never appears. The list must hold at least one name.
    if (p_Names.size() > shown) {
        const int more = p_Names.size() - (shown - 1);
        p_Names = p_Names.mid(0, shown - 1);
        p_Names << QStringLiteral("%1 more").arg(more);
    }
    if (p_Names.size() == 1)
        return p_Names.first();
    return QStringList(p_Names.mid(0, p_Names.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" or ") + p_Names.last();
}

// The semicolon appears only between two notes; with one or both empty the sum is the other note,
// or nothing.
QString joinedNotes(const QString &p_First, const QString &p_Second)
{
    if (p_First.isEmpty() || p_Second.isEmpty())
        return p_First + p_Second;
    return p_First + QStringLiteral("; ") + p_Second;
}

} // namespace

ReferenceParser::ReferenceParser(const ScriptureIndex &p_Scripture)
    : m_Names(p_Scripture.bookNames())
{
    const QStringList names = p_Scripture.bookNames();
    int ordinal = 0;
    for (int b = 0; b < names.size(); ++b) {
        Book book;
        book.name = names.at(b);
        book.verseCounts = p_Scripture.verseCounts(b);
        // Verses in all the books before this one, so that resolve need only add up the chapters
        // inside the book.
        book.firstOrdinal = ordinal;
        for (int count : qAsConst(book.verseCounts))
            ordinal += count;
        m_Books << book;
    }
}

// The index is a temporary that ends with the construction, so the other constructor must keep no
// reference to it.
ReferenceParser::ReferenceParser(const QList<BibleElement *> &p_Books)
    : ReferenceParser(ScriptureIndex(p_Books))
{}

ReferenceParser::Result ReferenceParser::parse(const QString &p_Text) const
{
    const ReferenceText text(p_Text);
    const BookPart part = readBookPart(text);
    if (part.words.isEmpty()) {
        return unreadable(hasNumber(text)
                              ? QStringLiteral("Type the book\u2019s name too, such as John 3:16")
                              : QStringLiteral("Type a reference such as John 3:16"));
    }
    const QString typed = text.typed(part.first, part.end);
    const BookNames::Reading reading = m_Names.read(part.ordinal, part.words);
    // An unknown book is reported before the numbers are looked at, so its message wins over one
    // about an unfinished verse.
    if (reading.how == BookNames::Reading::None)
        return unknown(reading, typed);

    // Reading goes on at the first token that is not part of the name.
    const VerseNumbers numbers = VerseNumbers::read(text, part.end);
    const QString before = text.typed(part.first, numbers.problemToken + 1);
    switch (numbers.problem) {
    case VerseNumbers::Unfinished:
        // The token where the numbers stop tells what is awaited: after a colon a verse, otherwise
        // the end of a range.
        return unreadable(
            text.tokens().at(numbers.problemToken).text == QLatin1String(":")
                ? QStringLiteral("Type the verse after %1").arg(quoted(before))
                : QStringLiteral("Type where the range ends after %1").arg(quoted(before)));
    case VerseNumbers::Unreadable:
        // Both texts go into one arg call, which fills the places in a single pass, so a "%2" in
        // the typed text is not itself replaced.
        return unreadable(QStringLiteral("Cannot read %1 after %2")
                              .arg(quoted(text.typed(numbers.problemToken, text.tokens().size())),
                                   quoted(text.typed(part.first, numbers.problemToken))));
    case VerseNumbers::NoProblem:
        break;
    }
    return locate(reading, typed, numbers);
}

// An ordinal, then the name's words with the full stops and hyphens between them.
ReferenceParser::BookPart ReferenceParser::readBookPart(const ReferenceText &p_Text)
{
    const QVector<Token> &tokens = p_Text.tokens();
    BookPart part;
    int at = 0;
    // "The First Epistle of John": the ordinal may follow the article.
    if (isWord(tokens, 0) && tokens.at(0).folded == QLatin1String("the") && isWord(tokens, 1))
        at = 1;
    // After a skipped "the", reading starts at the second word whether or not an ordinal follows,
    // so "The Acts" yields just "acts".
    if (at < tokens.size())
        part.ordinal = readOrdinal(tokens, &at);
    while (at < tokens.size()) {
        // Full stops are passed over, and a hyphen only where a word follows, as in
        // "Song-of-Songs". Any other token, such as the chapter number, ends the name.
        if (isWord(tokens, at))
            part.words << tokens.at(at).folded;
        else if (!isMark(tokens, at, QLatin1Char('.')) &&
                 !(isMark(tokens, at, QLatin1Char('-')) && isWord(tokens, at + 1)))
            break;
        ++at;
    }
    part.end = at;
    return part;
}

ReferenceParser::Result ReferenceParser::locate(const BookNames::Reading &p_Reading,
                                                const QString &p_Typed,
                                                const VerseNumbers &p_Numbers) const
{
    using How = BookNames::Reading::How;
    const QVector<int> &books = p_Reading.books;
    // Too short a name is turned down even when one book fits or the numbers would settle it.
    if (p_Reading.how == How::TooShort)
        return ambiguous(books, p_Typed, p_Reading.how);

    QString readAs;
    Result result;
    if (books.size() == 1) {
        result = resolve(books.first(), p_Numbers);
        if (p_Reading.how == How::Respelled)
            readAs = QStringLiteral("Read %1 as %2")
                         .arg(quoted(p_Typed), m_Books.at(books.first()).name);
    } else {
        // Settled only when the numbers fit one of the books alone: "Ez 37" is Ezekiel.
        QVector<Result> fits;
        // Without a chapter number each book would resolve to its first verse and fit, so none is
        // tried.
        if (!p_Numbers.chapter.isEmpty()) {
            for (int book : books) {
                const Result candidate = resolve(book, p_Numbers);
                if (candidate.status == Result::Found)
                    fits << candidate;
            }
        }
        // None fitting is as undecided as several: with Ezra's 10 chapters and Ezekiel's 48, both
        // "Ez 5" and "Ez 60" end here.
        if (fits.size() != 1)
            return ambiguous(books, p_Typed, p_Reading.how);
        result = fits.first();
        readAs = QStringLiteral("Read %1 as %2").arg(quoted(p_Typed), m_Books.at(result.book).name);
    }

    if (result.status != Result::Found) {
        // The reader first learns which book was meant: "Read “Genisis” as Genesis: Genesis has 50
        // chapters".
        if (!readAs.isEmpty())
            result.message = readAs + QStringLiteral(": ") + result.message;
        return result;
    }
    QString more;
    if (p_Numbers.follows == VerseNumbers::List)
        more = QStringLiteral("%1 (first of a list)").arg(placeOf(result, p_Numbers));
    else if (p_Numbers.follows == VerseNumbers::Range)
        more = QStringLiteral("%1 (first of a range)").arg(placeOf(result, p_Numbers));
    // Both notes can apply, as in "Read “Ez” as Ezekiel; Ezekiel 37 (first of a list)"; a plain
    // reference leaves the message empty.
    result.message = joinedNotes(readAs, more);
    return result;
}

// p_Book must be a valid index. Missing numbers count as 1, so a book's name alone leads to its
// first verse.
ReferenceParser::Result ReferenceParser::resolve(int p_Book, const VerseNumbers &p_Numbers) const
{
    const Book &book = m_Books.at(p_Book);
    // Numbers too long for an int are past every end; -1 stands for them.
    bool ok = true;
    int chapter = p_Numbers.chapter.isEmpty() ? 1 : p_Numbers.chapter.toInt(&ok);
    if (!ok)
        chapter = -1;
    int verse = p_Numbers.verse.isEmpty() ? 1 : p_Numbers.verse.toInt(&ok);
    if (!ok)
        verse = -1;
    // In a book of one chapter a lone number is the verse: "Jude 3".
    if (book.verseCounts.size() == 1 && !p_Numbers.chapter.isEmpty() && p_Numbers.verse.isEmpty()) {
        // The swap comes before the range checks, so "Jude 30" is answered with the number of
        // verses, not of chapters. It also lets "Ju 23" settle on Jude, as Judges has only 21
        // chapters.
        verse = chapter;
        chapter = 1;
    }

    Result result;
    result.book = p_Book;
    // A book without chapters fails here too, so the lookup of the chapter's verse count below
    // stays in range.
    if (chapter < 1 || chapter > book.verseCounts.size()) {
        result.status = Result::NoSuchChapter;
        result.message =
            book.verseCounts.size() == 1
                ? QStringLiteral("%1 has only one chapter").arg(book.name)
                : QStringLiteral("%1 has %2 chapters").arg(book.name).arg(book.verseCounts.size());
        return result;
    }
    const int verses = book.verseCounts.at(chapter - 1);
    // In a chapter without verses even verse 1 is past the end.
    if (verse < 1 || verse > verses) {
        result.status = Result::NoSuchVerse;
        const QString place = book.verseCounts.size() == 1
                                  ? book.name
                                  : QStringLiteral("%1 %2").arg(book.name).arg(chapter);
        result.message = verses == 1 ? QStringLiteral("%1 has one verse").arg(place)
                                     : QStringLiteral("%1 has %2 verses").arg(place).arg(verses);
        return result;
    }
    result.status = Result::Found;
    // Chapter and verse are kept from 0, while messages count from 1; placeOf adds the 1 again.
    result.chapter = chapter - 1;
    result.verse = verse - 1;
    // The verse's place in the whole scripture, from 0. Genesis 2:3 after a first chapter of 31
    // verses is 0 + 2 + 31 = 33.
    result.ordinal = book.firstOrdinal + verse - 1;
    for (int c = 0; c < result.chapter; ++c)
        result.ordinal += book.verseCounts.at(c);
    return result;
}

// Names the candidates in the order given and sets no book, chapter or verse.
ReferenceParser::Result ReferenceParser::ambiguous(const QVector<int> &p_Books,
                                                   const QString &p_Typed,
                                                   BookNames::Reading::How p_How) const
{
    Result result;
    result.status = Result::Ambiguous;
    result.message = p_How == BookNames::Reading::TooShort
                         ? QStringLiteral("%1 is too short; type more of the name, such as %2")
                               .arg(quoted(p_Typed), namesOf(p_Books))
                         : QStringLiteral("%1 could be %2").arg(quoted(p_Typed), namesOf(p_Books));
    return result;
}

ReferenceParser::Result ReferenceParser::unknown(const BookNames::Reading &p_Reading,
                                                 const QString &p_Typed) const
{
    Result result;
    result.status = Result::UnknownBook;
    result.message = QStringLiteral("No book called %1").arg(quoted(p_Typed));
    // namesOf needs at least one book, hence the check. The suggestion is filled in separately, so
    // a "%1" in the typed name is left alone.
    if (!p_Reading.closest.isEmpty())
        result.message += QStringLiteral("; did you mean %1?").arg(namesOf(p_Reading.closest));
    return result;
}

// The place found, as the reader named it: a chapter ("Psalm 23") or a verse ("John 3:16").
QString ReferenceParser::placeOf(const Result &p_Result, const VerseNumbers &p_Numbers) const
{
    const Book &book = m_Books.at(p_Result.book);
    // A book of one chapter always gets the full form, "Jude 1:3", since the lone number typed was
    // its verse.
    if (p_Numbers.verse.isEmpty() && book.verseCounts.size() > 1)
        return QStringLiteral("%1 %2").arg(book.name).arg(p_Result.chapter + 1);
    return QStringLiteral("%1 %2:%3")
        .arg(book.name)
        .arg(p_Result.chapter + 1)
        .arg(p_Result.verse + 1);
}

QString ReferenceParser::namesOf(const QVector<int> &p_Books) const
{
    QStringList names;
    for (int book : p_Books)
        names << m_Books.at(book).name;
    return alternatives(names);
}
