#include "booknames.h"

#include "referencetext.h"

#include <algorithm>
#include <array>

namespace {

// Other names of a book, then its abbreviations, as keys: folded letters, with a numbered
// book's number in front. A row applies to the loaded book whose own name is one of its names,
// so a text that names its books otherwise still finds them by their own names. The
// abbreviations are those of the SBL Handbook of Style and the short forms in common use. None
// may be the start of another book's name ("jud", "ph", "ez"): those are settled by the numbers
// or not at all.
struct NameRow
{
    const char *names;
    const char *abbreviations;
};

const NameRow nameTable[] = {
    {"genesis", "gen ge gn"},
    {"exodus", "exod ex exo"},
    {"leviticus", "lev le lv"},
    {"numbers", "num nu nm nb"},
    {"deuteronomy", "deut de dt"},
    {"joshua", "josh jos jsh"},
    {"judges", "judg jdg jg jgs jdgs"},
    {"ruth", "rth ru"},
    {"1samuel 1kingdoms", "1sam 1sa 1sm 1s"},
    {"2samuel 2kingdoms", "2sam 2sa 2sm 2s"},
    {"1kings 3kingdoms", "1kgs 1ki 1kin 1kg 1k"},
    {"2kings 4kingdoms", "2kgs 2ki 2kin 2kg 2k"},
    {"1chronicles 1paralipomenon", "1chr 1chron 1ch"},
    {"2chronicles 2paralipomenon", "2chr 2chron 2ch"},
    {"ezra 1esdras", "ezr"},
    {"nehemiah 2esdras", "neh ne"},
    {"esther", "esth est es"},
    {"job", "jb"},
    {"psalm psalms psalter", "ps pss psa psm pslm"},
    {"proverbs", "prov prv pr pro prvb"},
    {"ecclesiastes qoheleth koheleth", "eccl eccles qoh ecc ec"},
    {"songofsolomon songofsongs canticles canticleofcanticles songofsongsofsolomon",
     "song cant sg sos so sng ss"},
    {"isaiah", "isa is"},
    {"jeremiah", "jer je jr"},
    {"lamentations lamentationsofjeremiah", "lam la lm"},
    {"ezekiel", "ezek eze ezk"},
    {"daniel", "dan da dn"},
    {"hosea", "hos ho hs"},
    {"joel", "jl"},
    {"amos", "am"},
    {"obadiah", "obad ob"},
    {"jonah", "jon jnh"},
    {"micah", "mic mc"},
    {"nahum", "nah na"},
    {"habakkuk", "hab hb"},
    {"zephaniah", "zeph zep zp"},
    {"haggai", "hag hg"},
    {"zechariah", "zech zec zc"},
    {"malachi", "mal ml"},
    {"matthew", "matt mt"},
    {"mark", "mk mrk mr"},
    {"luke", "lk luk"},
    {"john", "jn jhn joh"},
    {"acts actsoftheapostles", "ac act"},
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
    {"philemon", "phlm philem phm pm"},
    {"hebrews", "heb"},
    {"james", "jas jm jms"},
    {"1peter", "1pet 1pe 1pt 1p"},
    {"2peter", "2pet 2pe 2pt 2p"},
    {"1john", "1jn 1jhn 1jo 1j"},
    {"2john", "2jn 2jhn 2jo 2j"},
    {"3john", "3jn 3jhn 3jo 3j"},
    {"jude", "jd jde"},
    {"revelation revelations apocalypse revelationofjohn revelationtojohn "
     "revelationofstjohn revelationofjesuschrist",
     "rev re rv apoc"},
    // Books that some texts carry, read when the loaded text names them so.
    {"tobit", "tob tb"},
    {"judith", "jdt jth"},
    {"wisdomofsolomon wisdom", "wis ws"},
    {"sirach ecclesiasticus", "sir ecclus"},
    {"baruch", "bar"},
    {"1maccabees", "1macc 1mc"},
    {"2maccabees", "2macc 2mc"},
};

// The books readers go to most, most first: where a shortened name fits several, these are
// named first.
const char *const likeliest = "john matthew romans psalm genesis luke mark acts isaiah hebrews "
                              "1corinthians proverbs revelation ephesians philippians exodus "
                              "james galatians jeremiah 1john deuteronomy colossians "
                              "2corinthians 1peter daniel ezekiel job jonah joshua judges ruth";

// Words around a name that do not change which book it is.
const std::array<const char *, 15> leadingFillers = {
    "the",      "bookof",    "gospelof",     "gospelaccordingto", "gospelaccto", "st",
    "saint",    "epistleof", "epistletothe", "epistleto",         "letterof",    "lettertothe",
    "letterto", "see",       "cf",
};
constexpr int LongestNameWords = 8;
const std::array<const char *, 4> trailingFillers = {"chapter", "chap", "chapt", "ch"};

QStringList keysOf(const char *p_List)
{
    return QString::fromLatin1(p_List).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// "1samuel" → 1 and "samuel".
int splitOrdinal(const QString &p_Key, QString *p_Stem)
{
    if (!p_Key.isEmpty() && p_Key.at(0) >= QLatin1Char('1') && p_Key.at(0) <= QLatin1Char('9')) {
        *p_Stem = p_Key.mid(1);
        return p_Key.at(0).digitValue();
    }
    *p_Stem = p_Key;
    return 0;
}

// A loaded book's name as a key: "1 Samuel", "I Samuel" and "First Samuel" are all "1samuel".
QString keyOfName(const QString &p_Name)
{
    static const QStringList romans = {QStringLiteral("i"), QStringLiteral("ii"),
                                       QStringLiteral("iii")};
    static const QStringList words = {QStringLiteral("first"), QStringLiteral("second"),
                                      QStringLiteral("third")};
    const ReferenceText text(p_Name);
    QString key;
    const QVector<ReferenceText::Token> &tokens = text.tokens();
    for (int i = 0; i < tokens.size(); ++i) {
        const ReferenceText::Token &token = tokens.at(i);
        if (token.kind == ReferenceText::Token::Mark)
            continue;
        const int ordinal = std::max(romans.indexOf(token.folded), words.indexOf(token.folded));
        if (i == 0 && ordinal >= 0 && tokens.size() > 1)
            key += QString::number(ordinal + 1);
        else
            key += token.folded;
    }
    return key;
}

QString joined(const QStringList &p_Words)
{
    QString key;
    for (const QString &word : p_Words)
        key += word;
    return key;
}

// The keys to try for p_Words, the words as typed first, then without fillers one by one.
QStringList keysToTry(const QStringList &p_Words)
{
    QStringList words = p_Words;
    while (words.size() > 1 && std::find(trailingFillers.begin(), trailingFillers.end(),
                                         words.last()) != trailingFillers.end())
        words.removeLast();
    QStringList keys = {joined(p_Words), joined(words)};
    bool stripped = true;
    while (stripped) {
        stripped = false;
        for (const char *filler : leadingFillers) {
            const QString fillerKey = QString::fromLatin1(filler);
            // A filler of several words must be whole words of the name.
            QString start;
            int count = 0;
            while (count < words.size() - 1 && start.size() < fillerKey.size())
                start += words.at(count++);
            if (start == fillerKey) {
                words = words.mid(count);
                keys << joined(words);
                stripped = true;
                break;
            }
        }
    }
    keys.removeDuplicates();
    return keys;
}

// Edits (one letter added, dropped, changed, or two neighbours swapped) that turn one word into
// the other, or p_Limit + 1 once there must be more than p_Limit. Three rows on the stack: it
// runs for every name when a word is misspelt.
int distance(const QString &p_A, const QString &p_B, int p_Limit)
{
    constexpr int Longest = 63;
    const int a = p_A.size();
    const int b = p_B.size();
    if (std::abs(a - b) > p_Limit || a > Longest || b > Longest)
        return p_Limit + 1;
    const QChar *x = p_A.constData();
    const QChar *y = p_B.constData();
    std::array<int, Longest + 1> rows[3];
    int *before = rows[0].data();
    int *previous = rows[1].data();
    int *current = rows[2].data();
    for (int j = 0; j <= b; ++j)
        previous[j] = j;
    for (int i = 1; i <= a; ++i) {
        current[0] = i;
        int best = i;
        for (int j = 1; j <= b; ++j) {
            int edits = std::min(previous[j], current[j - 1]) + 1;
            edits = std::min(edits, previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1));
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                edits = std::min(edits, before[j - 2] + 1);
            current[j] = edits;
            best = std::min(best, edits);
        }
        if (best > p_Limit)
            return p_Limit + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[b], p_Limit + 1);
}

// How far a misspelling may be from a name: none for very short words, where one letter makes
// another book, one for short ones, two for long ones.
int allowedEdits(const QString &p_Stem)
{
    if (p_Stem.size() < 4)
        return 0;
    return p_Stem.size() < 7 ? 1 : 2;
}

void addOnce(QVector<int> *p_Books, int p_Book)
{
    if (!p_Books->contains(p_Book))
        p_Books->append(p_Book);
}

} // namespace

BookNames::BookNames(const QStringList &p_Names)
{
    const QStringList ranked = keysOf(likeliest);
    for (int book = 0; book < p_Names.size(); ++book) {
        const QString own = keyOfName(p_Names.at(book));
        addEntry(book, own, true, false);
        const int rank = ranked.indexOf(own);
        m_Rank << (rank < 0 ? ranked.size() + book : rank);
        for (const NameRow &row : nameTable) {
            const QStringList names = keysOf(row.names);
            if (!names.contains(own))
                continue;
            for (const QString &name : names)
                addEntry(book, name, false, false);
            for (const QString &abbreviation : keysOf(row.abbreviations))
                addEntry(book, abbreviation, false, true);
            break;
        }
    }
}

void BookNames::addEntry(int p_Book, const QString &p_Key, bool p_Own, bool p_Abbreviation)
{
    QVector<int> &books = m_Exact[p_Key];
    if (books.contains(p_Book))
        return;
    books << p_Book;
    Entry entry;
    entry.ordinal = splitOrdinal(p_Key, &entry.stem);
    entry.book = p_Book;
    entry.own = p_Own;
    entry.abbreviation = p_Abbreviation;
    m_Entries << entry;
    m_LongestStem = std::max(m_LongestStem, int(entry.stem.size()));
}

BookNames::Reading BookNames::read(int p_Ordinal, const QStringList &p_Words) const
{
    // Longer than "The Gospel according to St Matthew": no name, and not worth trying each.
    if (p_Words.size() > LongestNameWords)
        return Reading();
    const QStringList keys = keysToTry(p_Words);
    for (const QString &key : keys) {
        Reading reading = readWhole(p_Ordinal, key);
        if (reading.how == Reading::None)
            reading = readStart(p_Ordinal, key);
        if (reading.how != Reading::None)
            return reading;
    }
    return readRespelled(p_Ordinal, keys.last());
}

// A name or abbreviation typed whole, also with a Roman number glued to it ("IJohn").
BookNames::Reading BookNames::readWhole(int p_Ordinal, const QString &p_Stem) const
{
    Reading reading;
    reading.books = m_Exact.value(p_Ordinal > 0 ? QString::number(p_Ordinal) + p_Stem : p_Stem);
    if (reading.books.isEmpty() && p_Ordinal == 0) {
        static const QStringList romans = {QStringLiteral("iii"), QStringLiteral("ii"),
                                           QStringLiteral("i")};
        for (const QString &roman : romans) {
            if (p_Stem.startsWith(roman) && p_Stem.size() > roman.size()) {
                reading.books =
                    m_Exact.value(QString::number(roman.size()) + p_Stem.mid(roman.size()));
                if (!reading.books.isEmpty())
                    break;
            }
        }
    }
    if (!reading.books.isEmpty())
        reading.how = Reading::Exact;
    return reading;
}

// The start of a name. Where the books' own names fit, only they are named: a reader who typed
// "a" did not mean Revelation by its other name, the Apocalypse. An abbreviation counts only
// typed whole, for the numbered books when the number is left out ("Cor").
BookNames::Reading BookNames::readStart(int p_Ordinal, const QString &p_Stem) const
{
    Reading reading;
    if (p_Stem.isEmpty())
        return reading;
    QVector<int> own, other, numberedOwn, numberedOther;
    for (const Entry &entry : m_Entries) {
        const bool sameOrdinal = entry.ordinal == p_Ordinal;
        if (!sameOrdinal && p_Ordinal != 0)
            continue;
        if (entry.abbreviation) {
            if (!sameOrdinal && entry.stem == p_Stem)
                addOnce(&numberedOwn, entry.book);
        } else if (entry.stem.startsWith(p_Stem)) {
            if (sameOrdinal)
                addOnce(entry.own ? &own : &other, entry.book);
            else
                addOnce(entry.own ? &numberedOwn : &numberedOther, entry.book);
        }
    }
    reading.how = Reading::Prefix;
    reading.books = !own.isEmpty() ? own : other;
    if (reading.books.isEmpty()) {
        reading.how = Reading::NoOrdinal;
        reading.books = !numberedOwn.isEmpty() ? numberedOwn : numberedOther;
    }
    if (reading.books.isEmpty())
        reading.how = Reading::None;
    else if (p_Stem.size() < 2 && reading.how == Reading::Prefix)
        reading.how = Reading::TooShort;
    rank(&reading.books);
    return reading;
}

// A misspelling is read as a book only when that book alone comes near, and every other book
// of about its length is at least two edits further away.
BookNames::Reading BookNames::readRespelled(int p_Ordinal, const QString &p_Stem) const
{
    Reading reading;
    const int allowed = allowedEdits(p_Stem);
    if (allowed == 0 || p_Stem.size() > m_LongestStem + allowed)
        return reading;
    const int far = allowed + 2;
    QVector<int> best(m_Rank.size(), far);
    for (const Entry &entry : m_Entries) {
        // Names much shorter or longer than the word are no misspelling of it, and a short
        // abbreviation within a few deletions ("lam" in "pslam") says nothing.
        if (entry.ordinal == p_Ordinal && entry.stem.size() >= 3 &&
            std::abs(int(entry.stem.size()) - int(p_Stem.size())) <= allowed)
            best[entry.book] = std::min(best[entry.book], distance(p_Stem, entry.stem, far));
    }
    QVector<int> near;
    for (int book = 0; book < best.size(); ++book) {
        if (best.at(book) <= allowed + 1)
            near << book;
    }
    rank(&near);
    std::stable_sort(near.begin(), near.end(),
                     [&](int p_A, int p_B) { return best.at(p_A) < best.at(p_B); });
    const bool alone = !near.isEmpty() && best.at(near.first()) <= allowed &&
                       (near.size() == 1 || best.at(near.at(1)) >= best.at(near.first()) + 2);
    if (alone) {
        reading.how = Reading::Respelled;
        reading.books = {near.first()};
    } else {
        reading.closest = near.mid(0, 3);
    }
    return reading;
}

void BookNames::rank(QVector<int> *p_Books) const
{
    std::stable_sort(p_Books->begin(), p_Books->end(),
                     [&](int p_A, int p_B) { return m_Rank.at(p_A) < m_Rank.at(p_B); });
}
