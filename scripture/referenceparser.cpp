#include "referenceparser.h"

#include "bibleelement.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Other spellings of a book's name, then its usual abbreviations, as keys (see keyOf). A row
// applies to the loaded book whose own name is one of its spellings, so a text that names its
// books differently still finds them by their names. No abbreviation here may be a prefix that
// books share ("jud", "ph", "ez"): those must stay ambiguous.
struct Abbreviations
{
    const char *spellings;
    const char *abbreviations;
};

const Abbreviations abbreviationTable[] = {
    {"genesis", "gen ge gn"},
    {"exodus", "ex exo exod"},
    {"leviticus", "lev le lv"},
    {"numbers", "num nu nm nb"},
    {"deuteronomy", "deut de dt"},
    {"joshua", "josh jos jsh"},
    {"judges", "judg jdg jg jdgs"},
    {"ruth", "rth ru"},
    {"1samuel", "1sam 1sa 1sm"},
    {"2samuel", "2sam 2sa 2sm"},
    {"1kings", "1kgs 1ki 1kin 1kg"},
    {"2kings", "2kgs 2ki 2kin 2kg"},
    {"1chronicles", "1chron 1chr 1ch"},
    {"2chronicles", "2chron 2chr 2ch"},
    {"ezra", "ezr"},
    {"nehemiah", "neh ne"},
    {"esther", "esth est es"},
    {"job", "jb"},
    {"psalm psalms", "ps psa psm pss pslm"},
    {"proverbs", "prov pro prv pr"},
    {"ecclesiastes", "eccl eccles ecc ec qoh"},
    {"songofsolomon songofsongs canticles", "song sos so sng cant"},
    {"isaiah", "isa is"},
    {"jeremiah", "jer je jr"},
    {"lamentations", "lam la"},
    {"ezekiel", "ezek eze ezk"},
    {"daniel", "dan da dn"},
    {"hosea", "hos ho"},
    {"joel", "jl"},
    {"amos", "am"},
    {"obadiah", "obad ob"},
    {"jonah", "jnh jon"},
    {"micah", "mic mc"},
    {"nahum", "nah na"},
    {"habakkuk", "hab hb"},
    {"zephaniah", "zeph zep zp"},
    {"haggai", "hag hg"},
    {"zechariah", "zech zec zc"},
    {"malachi", "mal ml"},
    {"matthew", "matt mt"},
    {"mark", "mrk mk mr"},
    {"luke", "luk lk"},
    {"john", "jn jhn joh"},
    {"acts", "ac act"},
    {"romans", "rom ro rm"},
    {"1corinthians", "1cor 1co"},
    {"2corinthians", "2cor 2co"},
    {"galatians", "gal ga"},
    {"ephesians", "eph ephes"},
    {"philippians", "phil php pp"},
    {"colossians", "col co"},
    {"1thessalonians", "1thess 1thes 1th"},
    {"2thessalonians", "2thess 2thes 2th"},
    {"1timothy", "1tim 1ti 1tm"},
    {"2timothy", "2tim 2ti 2tm"},
    {"titus", "tit ti"},
    {"philemon", "philem phm pm"},
    {"hebrews", "heb"},
    {"james", "jas jm"},
    {"1peter", "1pet 1pe 1pt"},
    {"2peter", "2pet 2pe 2pt"},
    {"1john", "1jn 1jhn 1jo"},
    {"2john", "2jn 2jhn 2jo"},
    {"3john", "3jn 3jhn 3jo"},
    {"jude", "jd jde"},
    {"revelation revelations apocalypse", "rev re rv apoc"},
};

// An ordinal ("1", "I", "First"), the name's words, then the chapter and the verse, separated
// by anything a reader might type: "1 Cor. 13:4", "1cor13", "I Corinthians 13", "Jn 3.16",
// "John 3 16". A range ("John 3:16-18") is read from its start.
const QRegularExpression &referencePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(?:([1-3])|(iii|ii|i)(?=[\s.])|(first|second|third)(?=\s))?)"
                       R"([\s.]*(\p{L}+(?:[\s.]+\p{L}+)*)[\s.]*)"
                       R"((?:([0-9]+)(?:(?:\s*[:.,v]\s*|\s+)([0-9]+))?)"
                       R"((?:\s*[-\x{2013}]\s*[0-9]+(?:\s*[:.]\s*[0-9]+)?)?)?\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

int ordinalOf(const QRegularExpressionMatch &p_Match)
{
    if (!p_Match.captured(1).isEmpty())
        return p_Match.captured(1).toInt();
    if (!p_Match.captured(2).isEmpty())
        return p_Match.captured(2).size();
    static const QStringList words = {QStringLiteral("first"), QStringLiteral("second"),
                                      QStringLiteral("third")};
    return words.indexOf(p_Match.captured(3)) + 1;
}

// The book part of a match as one key: the ordinal as a digit, then the letters of the name.
QString keyOf(const QRegularExpressionMatch &p_Match)
{
    static const QRegularExpression separators(QStringLiteral(R"([\s.]+)"));
    const int ordinal = ordinalOf(p_Match);
    QString key = ordinal > 0 ? QString::number(ordinal) : QString();
    return key + p_Match.captured(4).remove(separators);
}

QString bookKey(const QString &p_Name)
{
    const QRegularExpressionMatch match = referencePattern().match(p_Name.toCaseFolded());
    if (match.hasMatch() && match.captured(5).isEmpty())
        return keyOf(match);
    // A name the pattern cannot read (digits, punctuation) is still typed as it is written.
    static const QRegularExpression nonWord(QStringLiteral(R"([^\p{L}0-9]+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return p_Name.toCaseFolded().remove(nonWord);
}

QStringList words(const char *p_List)
{
    return QString::fromLatin1(p_List).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The book as the reader typed it, for messages.
QString typedBook(const QString &p_Text, const QRegularExpressionMatch &p_Match)
{
    // Case folding may change the length ("ß"), and then offsets into the folded text are off.
    if (p_Match.captured(0).size() != p_Text.size())
        return p_Match.captured(4);
    const int end = p_Match.capturedStart(5) < 0 ? p_Text.size() : p_Match.capturedStart(5);
    return p_Text.left(end).trimmed();
}

// "Philippians or Philemon", "Joshua, Judges, Job or …"
QString alternatives(const QStringList &p_Names)
{
    const int shown = 3;
    if (p_Names.size() > shown + 1)
        return QStringList(p_Names.mid(0, shown)).join(QStringLiteral(", ")) +
               QStringLiteral(" or \u2026");
    return QStringList(p_Names.mid(0, p_Names.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" or ") + p_Names.last();
}

} // namespace

ReferenceParser::ReferenceParser(const QList<BibleElement *> &p_Books)
{
    for (BibleElement *element : p_Books) {
        Book book;
        book.name = element->name();
        book.names << bookKey(book.name);
        for (const Abbreviations &row : abbreviationTable) {
            const QStringList spellings = words(row.spellings);
            if (spellings.contains(book.names.first())) {
                book.names = spellings;
                book.abbreviations = words(row.abbreviations);
                break;
            }
        }
        for (BibleElement *chapter : element->elements())
            book.verseCounts << chapter->elements().size();
        m_Books << book;
    }
}

ReferenceParser::Result ReferenceParser::parse(const QString &p_Text) const
{
    const QRegularExpressionMatch match = referencePattern().match(p_Text.toCaseFolded());
    if (!match.hasMatch()) {
        Result result;
        result.message = QStringLiteral("Type a reference such as John 3:16");
        return result;
    }

    const QVector<int> books = booksMatching(keyOf(match));
    if (books.size() == 1)
        return resolve(books.first(), match.captured(5), match.captured(6));

    Result result;
    const QString typed = typedBook(p_Text, match);
    if (books.isEmpty()) {
        result.status = Result::UnknownBook;
        result.message = QStringLiteral("No book called \u201c%1\u201d").arg(typed);
    } else {
        QStringList names;
        for (int book : books)
            names << m_Books.at(book).name;
        result.status = Result::Ambiguous;
        result.message =
            QStringLiteral("\u201c%1\u201d could be %2").arg(typed, alternatives(names));
    }
    return result;
}

// A name or abbreviation typed whole names its book; otherwise the start of a name does, when
// only one book's name starts so.
QVector<int> ReferenceParser::booksMatching(const QString &p_Key) const
{
    QVector<int> exact;
    QVector<int> prefixed;
    for (int i = 0; i < m_Books.size(); ++i) {
        const Book &book = m_Books.at(i);
        if (book.names.contains(p_Key) || book.abbreviations.contains(p_Key))
            exact << i;
        else if (std::any_of(book.names.begin(), book.names.end(),
                             [&](const QString &p_Name) { return p_Name.startsWith(p_Key); }))
            prefixed << i;
    }
    if (!exact.isEmpty() || !prefixed.isEmpty())
        return exact.isEmpty() ? prefixed : exact;

    // "Corinthians" without its number names no book, but which ones it could be says more.
    static const QRegularExpression ordinal(QStringLiteral("^[0-9]+"));
    for (int i = 0; i < m_Books.size(); ++i) {
        QString name = m_Books.at(i).names.first();
        if (name.contains(ordinal) && name.remove(ordinal).startsWith(p_Key))
            prefixed << i;
    }
    return prefixed.size() > 1 ? prefixed : QVector<int>();
}

ReferenceParser::Result ReferenceParser::resolve(int p_Book, const QString &p_Chapter,
                                                 const QString &p_Verse) const
{
    const Book &book = m_Books.at(p_Book);
    // Numbers too long for an int are past every end; -1 stands for them.
    bool ok = true;
    int chapter = p_Chapter.isEmpty() ? 1 : p_Chapter.toInt(&ok);
    if (!ok)
        chapter = -1;
    int verse = p_Verse.isEmpty() ? 1 : p_Verse.toInt(&ok);
    if (!ok)
        verse = -1;
    // In a book of one chapter a lone number is the verse: "Jude 3".
    if (book.verseCounts.size() == 1 && !p_Chapter.isEmpty() && p_Verse.isEmpty()) {
        verse = chapter;
        chapter = 1;
    }

    Result result;
    result.book = p_Book;
    if (chapter < 1 || chapter > book.verseCounts.size()) {
        result.status = Result::NoSuchChapter;
        result.message =
            book.verseCounts.size() == 1
                ? QStringLiteral("%1 has only one chapter").arg(book.name)
                : QStringLiteral("%1 has %2 chapters").arg(book.name).arg(book.verseCounts.size());
        return result;
    }
    const int verses = book.verseCounts.at(chapter - 1);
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
    result.chapter = chapter - 1;
    result.verse = verse - 1;
    return result;
}
