// Reading typed references: the go-to field's parser against the straightforward way (one
// regular expression over the whole text, then the books' own names looked up), over the
// committed corpus of what readers type, on the shipped text.
//
//     bench_referenceparser [ROUNDS]
//
// Every input is parsed once per round by each way in turn (ROUNDS 201 by default). Prints the
// median of all parses, the slowest input's median, and how many inputs each way read as the
// corpus says: the verse meant, or nothing where none may be opened.

#include "bibleelement.h"
#include "median.h"
#include "referenceparser.h"
#include "scripturedocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#ifndef LUMORIA_REFERENCE_CORPUS
#error "LUMORIA_REFERENCE_CORPUS must name the corpus file"
#endif

namespace {

// One corpus line, split: what was typed, and the answer each way must give for it, compared as
// plain text.
struct Sample
{
    QString typed;
    QString meant; // a verse's name, or "refuse"
};

// "\u200b" and "\U0001d7d1" stand for characters that do not show; "\\" for a backslash.
QString unescaped(const QString &p_Line)
{
    QString text;
    for (int i = 0; i < p_Line.size(); ++i) {
        const QChar c = p_Line.at(i);
        // A backslash that ends the text has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 >= p_Line.size()) {
            text += c;
        } else if (p_Line.at(i + 1) == QLatin1Char('\\')) {
            text += c;
            ++i;
        } else {
            // Any letter but U is read as the four-digit form. The code point goes through UCS-4
            // because one beyond U+FFFF needs two QChars: \U0001d7d1 becomes a surrogate pair,
            // which a single QChar could not hold.
            const int digits = p_Line.at(i + 1) == QLatin1Char('U') ? 8 : 4;
            text += QString::fromUcs4(
                std::vector<char32_t>{char32_t(p_Line.mid(i + 2, digits).toUInt(nullptr, 16))}
                    .data(),
                1);
            i += 1 + digits;
        }
    }
    return text;
}

// A file that cannot be opened gives an empty list, which main reports as an error.
QVector<Sample> readCorpus(const QString &p_Path)
{
    QFile file(p_Path);
    QVector<Sample> samples;
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // The last tab divides the line, so typed text may itself hold tabs. Lines without a tab,
        // blank ones included, are skipped along with the # lines.
        const int tab = line.lastIndexOf(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || tab < 0)
            continue;
        // Only the expected answer is trimmed; blanks around the typed text are part of the input.
        // The # and tab tests come before unescaping, so an escaped # or tab cannot be taken for a
        // comment or a divider.
        samples.append({unescaped(line.left(tab)), line.mid(tab + 1).trimmed()});
    }
    return samples;
}

// The reference read the way one would first write it: one pattern for the whole text (the
// one the field used before), the name's letters looked up among the books' own names or the
// one name they start.
class StraightforwardReader
{
public:
    // Keeps a reference to the list, not a copy, so the list must outlive the reader and stay
    // unchanged: m_Keys is built once here and shares its indexes.
    explicit StraightforwardReader(const QList<BibleElement *> &p_Books) : m_Books(p_Books)
    {
        for (int i = 0; i < p_Books.size(); ++i)
            m_Keys << p_Books.at(i)->name().toCaseFolded().remove(QLatin1Char(' '));
    }

    QString read(const QString &p_Text) const
    {
        // Groups 1 to 3 are the book's number as a digit, a Roman numeral or a word; 4 is the
        // name, 5 the chapter, 6 the verse. The look-ahead after i, ii and iii keeps the first
        // letter of "isaiah" from being read as a number. The end of a range is matched but not
        // captured, so "John 3:16-18" gives verse 16. Being static, the pattern is built once, not
        // on each timed call.
        static const QRegularExpression pattern(
            QStringLiteral(R"(^\s*(?:([1-3])|(iii|ii|i)(?=[\s.])|(first|second|third)(?=\s))?)"
                           R"([\s.]*(\p{L}+(?:[\s.]+\p{L}+)*)[\s.]*)"
                           R"((?:([0-9]+)(?:(?:\s*[:.,v]\s*|\s+)([0-9]+))?)"
                           R"((?:\s*[-\x{2013}]\s*[0-9]+(?:\s*[:.]\s*[0-9]+)?)?)?\s*$)"),
            QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = pattern.match(p_Text.toCaseFolded());
        if (!match.hasMatch())
            return QStringLiteral("refuse");
        static const QStringList words = {QString(), QStringLiteral("first"),
                                          QStringLiteral("second"), QStringLiteral("third")};
        // At most one of the three groups takes part, so adding them up gives the number. A Roman
        // numeral counts by its length, "iii" as 3, and a word by its place in the list; an absent
        // group adds 0.
        int ordinal = match.captured(1).toInt() + match.captured(2).size();
        ordinal += std::max(0, int(words.indexOf(match.captured(3))));
        static const QRegularExpression blanks(QStringLiteral(R"([\s.]+)"));
        // "II. Samuel 7" gives the number 2 and the name "samuel", hence the key "2samuel", in the
        // form the constructor gives the books' names: folded and without spaces.
        const QString key =
            (ordinal > 0 ? QString::number(ordinal) : QString()) + match.captured(4).remove(blanks);
        // A complete name is taken before any beginnings of names are tried.
        int book = m_Keys.indexOf(key);
        if (book < 0) {
            for (int i = 0; i < m_Keys.size(); ++i) {
                if (m_Keys.at(i).startsWith(key))
                    book = book < 0 ? i : -2;
            }
        }
        if (book < 0)
            return QStringLiteral("refuse");
        // A number left out means 1, so "John" opens 1:1 and "John 3" opens 3:1. One too large for
        // an int comes back from toInt as 0 and is refused by the range checks below.
        const int chapter = match.captured(5).isEmpty() ? 1 : match.captured(5).toInt();
        const int verse = match.captured(6).isEmpty() ? 1 : match.captured(6).toInt();
        const QList<BibleElement *> &chapters = m_Books.at(book)->elements();
        if (chapter < 1 || chapter > chapters.size())
            return QStringLiteral("refuse");
        const QList<BibleElement *> &verses = chapters.at(chapter - 1)->elements();
        if (verse < 1 || verse > verses.size())
            return QStringLiteral("refuse");
        return verses.at(verse - 1)->name();
    }

private:
    const QList<BibleElement *> &m_Books;
    QStringList m_Keys;
};

// One way of reading under test. Its function returns a verse's name or "refuse", so that both
// ways can be held against the corpus alike.
struct Way
{
    const char *name;
    std::function<QString(const QString &)> read;
    std::vector<std::vector<double>> times = {}; // per input, microseconds
};

// Needs at least one sample, and times filled for each, in the samples' order. The slowest input
// is chosen by its median, so a single stalled parse does not decide it.
void report(const Way &p_Way, const QVector<Sample> &p_Samples)
{
    std::vector<double> all;
    double worst = 0;
    int worstInput = 0;
    for (size_t i = 0; i < p_Way.times.size(); ++i) {
        all.insert(all.end(), p_Way.times[i].begin(), p_Way.times[i].end());
        const double inputMedian = median(p_Way.times[i]);
        if (inputMedian > worst) {
            worst = inputMedian;
            worstInput = int(i);
        }
    }
    int right = 0;
    // Reads each sample once more, untimed, to count the right answers.
    for (const Sample &sample : p_Samples)
        right += p_Way.read(sample.typed) == sample.meant;
    // Runs of white space are collapsed to keep the table row on one line; the length printed with
    // it is that of the input as typed.
    QString shown = p_Samples.at(worstInput).typed.simplified().left(30);
    std::printf("%-16s %10.2f %10.2f  %5.1f%%   (slowest: \"%s\", %d characters)\n", p_Way.name,
                median(all), worst, 100.0 * right / p_Samples.size(), qPrintable(shown),
                int(p_Samples.at(worstInput).typed.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;

    QObject owner;
    QList<BibleElement *> books;
    ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")), &owner,
                             books);
    const QVector<Sample> samples = readCorpus(QStringLiteral(LUMORIA_REFERENCE_CORPUS));
    // Stops here because the report indexes the first sample and divides by their number.
    if (books.isEmpty() || samples.isEmpty()) {
        std::fprintf(stderr, "no text or no corpus\n");
        return 1;
    }

    const ReferenceParser parser(books);
    const StraightforwardReader straightforward(books);
    // The parser's chapter and verse are used directly as list positions, counted from 0, and are
    // looked at only when the status is Found. This lookup falls inside the timed call, as it does
    // in the straightforward way.
    auto nameOf = [&](const ReferenceParser::Result &p_Result) {
        if (p_Result.status != ReferenceParser::Result::Found)
            return QStringLiteral("refuse");
        return books.at(p_Result.book)
            ->elements()
            .at(p_Result.chapter)
            ->elements()
            .at(p_Result.verse)
            ->name();
    };
    Way ours{"parser", [&](const QString &p_Text) { return nameOf(parser.parse(p_Text)); }};
    Way plain{"straightforward",
              [&](const QString &p_Text) { return straightforward.read(p_Text); }};
    // The order matters: the table of long inputs prints ways[0] under "parser" and ways[1] under
    // "straightforward".
    std::vector<Way *> ways = {&ours, &plain};
    for (Way *way : ways)
        way->times.resize(samples.size());

    // Each result's size goes into a volatile, so the compiler cannot drop the parses as unused.
    volatile int sink = 0;
    QElapsedTimer timer;
    // Both ways go through the whole corpus in every round, so a change in the machine's speed
    // during the run touches both.
    for (int round = 0; round < rounds; ++round) {
        for (Way *way : ways) {
            for (int i = 0; i < samples.size(); ++i) {
                timer.start();
                sink = sink + way->read(samples.at(i).typed).size();
                way->times[i].push_back(double(timer.nsecsElapsed()) / 1e3);
            }
        }
    }

    std::printf("%d inputs, %d rounds; times in microseconds per parse\n\n", int(samples.size()),
                rounds);
    std::printf("%-16s %10s %10s  %6s\n", "way", "median", "slowest", "right");
    for (const Way *way : ways)
        report(*way, samples);

    // What the field takes at the most: pasted pages, blanks, digits.
    const QVector<QPair<const char *, QString>> longInputs = {
        {"John, 5,000 blanks, 3:16",
         QStringLiteral("John") + QString(5000, QLatin1Char(' ')) + QStringLiteral("3:16")},
        {"300 blanks around a name, x", QString(300, QLatin1Char(' ')) + QStringLiteral("John") +
                                            QString(300, QLatin1Char(' ')) + QStringLiteral("x")},
        {"Song, of, Solomon, 3:16x", QStringLiteral("Song") + QString(300, QLatin1Char(' ')) +
                                         QStringLiteral("of") + QString(300, QLatin1Char(' ')) +
                                         QStringLiteral("Solomon") +
                                         QString(300, QLatin1Char(' ')) + QStringLiteral("3:16x")},
        {"10,000 letters", QString(10000, QLatin1Char('a'))},
        {"10,000 digits", QString(10000, QLatin1Char('7'))},
        {"a pasted page", QStringLiteral("In the beginning 1 God created 2 ").repeated(300)},
        {"32,767 of \"1 \"", QStringLiteral("1 ").repeated(16383) + QLatin1Char('1')},
    };
    std::printf("\nLong inputs (median of %d parses, microseconds):\n", rounds);
    std::printf("%-28s %10s %16s\n", "input", "parser", "straightforward");
    for (const auto &input : longInputs) {
        std::vector<double> times[2];
        for (int round = 0; round < rounds; ++round) {
            for (int w = 0; w < 2; ++w) {
                timer.start();
                sink = sink + ways[w]->read(input.second).size();
                times[w].push_back(double(timer.nsecsElapsed()) / 1e3);
            }
        }
        std::printf("%-28s %10.1f %16.1f\n", input.first, median(times[0]), median(times[1]));
    }
    return 0;
}
