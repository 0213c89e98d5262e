/*
 * Checks a text search against QRegExp, which serves as the reference for hits, for verdicts on
 * malformed patterns and for error texts. The shared list of texts is built once and loaded into
 * one search object before the other tests; tests that need other texts, or many more, fill an
 * object of their own. Patterns come from hand-written tables, from a seeded generator of random
 * expressions and from pairs of errors joined in fixed shapes. The remaining tests cover limits on
 * nesting, memory and threads, concurrent searches and cancellation. Hits are indexes into the
 * list last given to setTexts, so expected and found hits compare only when both come from the
 * same list.
 */
#include "addressspacecap.h"
#include "qtleakpause.h"
#include "regexptranslator.h"
#include "searchthreads.h"
#include "textsearch.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegExp>
#include <QThread>
#include <QtTest>

#include <future>
#include <memory>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A few hundred verses of the shipped text (Genesis 1-3, Psalm 119, John 1).
QStringList sliceOfScripture()
{
    QFile file(QStringLiteral(LUMORIA_SOURCE_DIR "/tests/data/verses.txt"));
    // An unreadable file gives an empty list rather than an error here; initTestCase then fails on
    // its count of texts, so the other tests do not pass on a nearly empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Blank lines are dropped, so the empty text that patterns such as ^$ need comes from
    // unusualTexts instead.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Texts whose letters fold in unusual ways, and ASCII texts with the characters those fold to;
// plus the ASCII oddities: empty, line breaks, digits, underscores, control characters.
QStringList unusualTexts()
{
    // Neighbouring entries pair a text holding special letters with a plain ASCII one, such as the
    // Kelvin sign beside kilo, Kilo and KILO. A case folding mistake in either direction then
    // changes the hits of at least one of the two.
    return {
        QString::fromUtf8("Kelvin: 5 \u212A, K and k"),
        QStringLiteral("kilo, Kilo, KILO"),
        QString::fromUtf8("long s: \u017Fin, sin, SIN"),
        QStringLiteral("sister Sister SISTER"),
        QString::fromUtf8("\u0130stanbul \u0131s\u0131k istanbul ISIK"),
        QStringLiteral("Istanbul isik"),
        QString::fromUtf8("Stra\u00DFe STRASSE stra\u1E9Ee"),
        QString::fromUtf8("\u03A3\u03BF\u03C6\u03AF\u03B1 \u03C3\u03BF\u03C6\u03AF\u03B1\u03C2"),
        QString::fromUtf8("\u03C2 final, \u03C3 middle, \u03A3 capital"),
        QString::fromUtf8(
            "\u041C\u043E\u0441\u043A\u0432\u0430 \u041C\u041E\u0421\u041A\u0412\u0410"),
        QString::fromUtf8("caf\u00E9 CAF\u00C9 na\u00EFve \u00C5ngstr\u00F6m \u212B"),
        QString::fromUtf8("emoji \U0001F600 between"),
        QString(),
        QStringLiteral("x"),
        QStringLiteral("\n"),
        QStringLiteral("first line\nsecond line\n"),
        QStringLiteral("snake_case K9 and 42, 3.14"),
        QStringLiteral("tab\there\r\n\v\f\a"),
        QString(QChar(0)) + QStringLiteral("nul and \x01 one"),
        QStringLiteral("$^.*+?()[]{}|\\ -_"),
        QStringLiteral("the the, a a, ab ab, Abc aBC")};
}

// Expressions drawn from QRegExp's syntax: items of every kind, nested at most two groups deep
// and with small counts, so that QRegExp itself answers in milliseconds on the slice. Without
// back-references, look-aheads and letters beyond ASCII, the search answers without QRegExp,
// so mistakes in the translation cannot hide behind QRegExp's check of the candidates.
class ExpressionGenerator
{
public:
    // The same seed gives the same sequence of expressions, so a failing expression turns up again
    // at the same step of the next run. Adding, removing or reordering a random draw changes
    // everything generated after it.
    ExpressionGenerator(quint32 p_Seed, bool p_RegularOnly)
        : m_Random(p_Seed), m_RegularOnly(p_RegularOnly)
    {}

    // Builds an expression by recursive descent: alternation calls sequence, sequence calls
    // factor, factor calls atom, and atom calls alternation again for a group. Around one result
    // in 25 is then damaged, so that error handling is exercised among ordinary patterns.
    QString next()
    {
        QString expression = alternation(0);
        if (m_Random.bounded(25) == 0)
            expression = damaged(expression);
        return expression;
    }

private:
    // The result lies between 0 and p_Bound - 1, so p_Bound must be positive; pick therefore needs
    // a list with at least one entry.
    int below(int p_Bound) { return int(m_Random.bounded(p_Bound)); }
    template <typename T> T pick(const QVector<T> &p_Choices)
    {
        return p_Choices.at(below(p_Choices.size()));
    }

    QString alternation(int p_Depth)
    {
        QString out = sequence(p_Depth);
        // Another branch follows with a chance of one in five each time, so most alternations have
        // a single branch, while the length has no fixed upper bound.
        while (below(5) == 0)
            out += QLatin1Char('|') + sequence(p_Depth);
        return out;
    }

    QString sequence(int p_Depth)
    {
        QString out;
        // The length is 0 to 4, and 0 is wanted: it produces empty groups and empty branches such
        // as (|a), which match the empty text.
        const int length = below(5);
        for (int i = 0; i < length; ++i)
            out += factor(p_Depth);
        return out;
    }

    // Appends a count to about one item in three. When atom returned two letters, the count binds
    // to the second alone: th with * becomes th*, a t followed by any number of h.
    QString factor(int p_Depth)
    {
        const QString item = atom(p_Depth);
        if (below(3) != 0)
            return item;
        // Unbounded counts only on single items: a starred group of starred items is where
        // QRegExp takes seconds.
        const bool single = !item.startsWith(QLatin1Char('('));
        // The test on the first character also catches (?: and both look-aheads, while an escaped
        // parenthesis starts with a backslash and still counts as a single item.
        return item + (single ? pick<QString>({"*", "+", "?", "{2}", "{1,3}", "{,2}", "{2,}", "{}",
                                               "{,}", "{0}"})
                              : pick<QString>({"?", "{2}", "{0,2}", "{1}", "{0}"}));
    }

    // Picks one kind of item by number. Groups and look-aheads are kinds 8 to 11, so drawing from
    // the first 8 kinds at depth 2 is what ends the recursion.
    QString atom(int p_Depth)
    {
        int kind = below(p_Depth < 2 ? 12 : 8);
        // Back-references (6) and look-aheads (10 and 11) become plain letters. Replacing the kind
        // instead of drawing again keeps it to one draw, at the price of more letters in this
        // mode.
        if (m_RegularOnly && (kind == 6 || kind >= 10))
            kind = 0;
        switch (kind) {
        case 0:
        case 1:
        case 2:
            return literal();
        case 3:
            return escape();
        case 4:
            return characterClass();
        case 5:
            return pick<QString>({".", "^", "$", "\\b", "\\B"});
        case 6:
            // The number is 1 to 3 whether or not so many groups exist, so references to missing,
            // later or enclosing groups come up as well.
            return QStringLiteral("\\%1").arg(1 + below(3));
        case 7:
            return literal() + literal();
        case 8:
            return QLatin1Char('(') + alternation(p_Depth + 1) + QLatin1Char(')');
        case 9:
            return QStringLiteral("(?:") + alternation(p_Depth + 1) + QLatin1Char(')');
        case 10:
            return QStringLiteral("(?=") + alternation(p_Depth + 1) + QLatin1Char(')');
        default:
            return QStringLiteral("(?!") + alternation(p_Depth + 1) + QLatin1Char(')');
        }
    }

    QString literal()
    {
        if (!m_RegularOnly && below(12) == 0)
            return pick<QString>({QString::fromUtf8("\u017F"), QString::fromUtf8("\u212A"),
                                  QString::fromUtf8("\u0130"), QString::fromUtf8("\u0131"),
                                  QString::fromUtf8("\u00DF"), QString::fromUtf8("\u03C2"),
                                  QString::fromUtf8("\u03A3"), QString::fromUtf8("\u0416"),
                                  QString::fromUtf8("\u00E9")});
        // A drawn dot is escaped so that it stands for itself; the wildcard comes from atom's kind
        // 5. The replacement changes nothing for the other letters.
        return QString(pick<QChar>({'e', 't', 'h', 'a', 'o', 'n', 'd', 's', 'i', 'l', 'r', 'T',
                                    'H', 'E', 'L', 'G', 'K', 'S', 'I', 'z', ' ', ',', '.', ':'}))
            .replace(QLatin1Char('.'), QStringLiteral("\\."));
    }

    QString escape()
    {
        if (!m_RegularOnly && below(8) == 0)
            return pick<QString>({"\\x017f", "\\x212a", "\\x0130"});
        // Some entries are deliberately incomplete or have no special meaning. A bare \x can also
        // join with what follows: with the letter e next to it, the pattern reads \xe, a single
        // hexadecimal escape.
        return pick<QString>({"\\d",     "\\D", "\\s",    "\\S", "\\w", "\\W", "\\x65",
                              "\\x0054", "\\x", "\\0145", "\\0", "\\n", "\\t", "\\v",
                              "\\.",     "\\(", "\\\\",   "\\q", "\\E", "\\_", "\\-"});
    }

    // Builds a class of one to three parts. Parts may combine into something else: a caret drawn
    // first after the opening bracket negates the class, and a hyphen between two parts can form a
    // range.
    QString characterClass()
    {
        QString out = QStringLiteral("[");
        if (below(3) == 0)
            out += QLatin1Char('^');
        // Placed directly after the opening bracket or its caret, a closing bracket is a member of
        // the class and does not end it, as in []a].
        if (below(10) == 0)
            out += QLatin1Char(']');
        const int parts = 1 + below(3);
        for (int i = 0; i < parts; ++i)
            out += pick<QString>({"a-z",
                                  "A-F",
                                  "e",
                                  "T",
                                  "aeiou",
                                  "0-9",
                                  "\\d",
                                  "\\w",
                                  "\\s",
                                  "\\W",
                                  "Z-a",
                                  "-",
                                  " ",
                                  ",.",
                                  "\\]",
                                  "\\x41-\\x47",
                                  "^",
                                  QString::fromUtf8("\u017F"),
                                  QString::fromUtf8("\u212A"),
                                  QString::fromUtf8("\u00E0-\u00FF"),
                                  "\\x0080-\\xffff",
                                  QString::fromUtf8("\u03C3")});
        return out + QLatin1Char(']');
    }

    // Now and then something QRegExp refuses, or takes in a way of its own.
    QString damaged(const QString &p_Expression)
    {
        // The bound is the size plus one, so the fragment can also land at the very end, and an
        // empty expression still has position 0. The result may well remain valid, for instance
        // when a | is inserted; the tests compare verdicts and do not assume an error.
        const int at = below(p_Expression.size() + 1);
        return QString(p_Expression)
            .insert(at, pick<QString>({"(", ")", "[", "*", "{3,2}", "\\", "(?<", "(?i)", "{", "}",
                                       "]", "|", "{1025}", "\\400"}));
    }

    // This generator's state advances with every draw, so the order in which the methods above are
    // called determines the expressions.
    QRandomGenerator m_Random;
    const bool m_RegularOnly;
};

} // namespace

// Qt Test runs the private slots in order of declaration and initTestCase before them; a slot
// whose name ends in _data fills the table for its namesake, which then runs once per row. A
// failing QVERIFY or QCOMPARE returns from the current function, so later statements there are
// skipped.
class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_Texts = sliceOfScripture() + unusualTexts();
        // unusualTexts supplies only some twenty entries, so this fails unless the verses were
        // read. An empty or tiny list would let wrong searches agree with the reference.
        QVERIFY(m_Texts.size() > 300);
        m_Search.setTexts(m_Texts);
    }

    void search_data()
    {
        // The numbers are positions in the list that search() sets, counted from 0, and are
        // expected in ascending order. For example, light is found in text 1 and, as LIGHT, in
        // text 3.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVector<int>>("hits");
        QTest::newRow("a word, in document order") << "light" << QVector<int>{1, 3};
        QTest::newRow("letters in any case") << "LiGhT" << QVector<int>{1, 3};
        QTest::newRow("upper case in the text") << "lord" << QVector<int>{2};
        QTest::newRow("inside longer words") << "love" << QVector<int>{4};
        QTest::newRow("dot") << "w.pt" << QVector<int>{5};
        QTest::newRow("class") << "[0-9]" << QVector<int>{6};
        QTest::newRow("anchor") << "^and" << QVector<int>{1};
        QTest::newRow("end anchor") << "wept\\.$" << QVector<int>{5};
        QTest::newRow("word boundary") << "\\bgod\\b" << QVector<int>{0, 1, 4};
        QTest::newRow("unbalanced parenthesis") << "(light" << QVector<int>{};
        QTest::newRow("unbalanced closing parenthesis") << "light)" << QVector<int>{};
        QTest::newRow("empty pattern") << "" << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("matching the empty text") << "^$" << QVector<int>{7};
        QTest::newRow("repeated word") << "\\b(\\w+) \\1\\b" << QVector<int>{6};
        // The texts with the word God are 0, 1 and 4. In text 4 it is followed by " so", which the
        // look-ahead forbids, leaving 0 and 1.
        QTest::newRow("look-ahead") << "god(?! so)" << QVector<int>{0, 1};
        QTest::newRow("beyond ASCII") << QString::fromUtf8("caf\u00C9") << QVector<int>{8};
        // Nested counts beyond RE2 that QRegExp compiles quickly are answered by QRegExp; those
        // that would make it compile for seconds or run out of memory find nothing.
        QTest::newRow("nested counts beyond memory") << "((a{1000}){1000}){1000}" << QVector<int>{};
        QTest::newRow("nested counts beyond RE2, too costly for QRegExp")
            << "(\\w{0,50}\\s?){40}z" << QVector<int>{};
        // The count may take nothing at all, so the pattern matches the empty text and with it
        // every one of the nine texts.
        QTest::newRow("nested counts beyond RE2, within QRegExp's reach")
            << "([a-z ]{0,100}){40}" << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        // The first branch needs 3000 letters in a row, more than any of these texts has, so only
        // the second branch can match, in text 5.
        QTest::newRow("long counts in a row add up")
            << "a{1000}b{1000}c{1000}|wept" << QVector<int>{5};
        // This row and the next one fix the limit from both sides: 6001 nested groups find
        // nothing, while 6000 still find light in texts 1 and 3. Changing the limit means changing
        // both rows.
        QTest::newRow("groups nested beyond the limit")
            << QString(6001, QLatin1Char('(')) + "light" + QString(6001, QLatin1Char(')'))
            << QVector<int>{};
        QTest::newRow("groups nested exactly as deep as the limit")
            << QString(6000, QLatin1Char('(')) + "light" + QString(6000, QLatin1Char(')'))
            << QVector<int>{1, 3};
        QTest::newRow("deeply nested groups stay exact")
            << QString(500, QLatin1Char('(')) + "light" + QString(500, QLatin1Char(')'))
            << QVector<int>{1, 3};
        QTest::newRow("a long alternation stays exact")
            << QString("zz|").repeated(3000) + "wept" << QVector<int>{5};
        QTest::newRow("a large flat count stays exact") << "[a-z ]{0,1024}wept" << QVector<int>{5};
    }

    void search()
    {
        QFETCH(QString, pattern);
        QFETCH(QVector<int>, hits);
        TextSearch search;
        search.setTexts({"In the beginning God created the heaven and the earth.",
                         "And God said, Let there be light: and there was light.",
                         "The LORD is my shepherd; I shall not want.",
                         "Thy word is a lamp unto my feet, and a LIGHT unto my path.",
                         "For God so loved the world", "Jesus wept.", "Psalm 23 23", "",
                         QString::fromUtf8("caf\u00E9")});
        // Compares the whole list including its order, so missing, additional, repeated or
        // unsorted hits all fail.
        QCOMPARE(search.find(pattern), hits);
    }

    void replacesTexts()
    {
        TextSearch search;
        search.setTexts({"alpha", "beta"});
        // Had the second call appended instead of replacing, the four texts would be alpha, beta,
        // gamma and alphabet, and the search would return 0 and 3 instead of 1.
        search.setTexts({"gamma", "alphabet"});
        QCOMPARE(search.find("alpha"), QVector<int>{1});
        search.setTexts({});
        // The empty pattern matches any text, so finding nothing shows that no text was left over
        // from the earlier calls.
        QCOMPARE(search.find(""), QVector<int>{});
    }

    void matchesReference_data()
    {
        QTest::addColumn<QString>("pattern");
        // No hits are written down here: matchesReference takes them from referenceHits for the
        // shared texts. A new case therefore needs nothing but its pattern.
        const QStringList patterns = {
            // the benchmark's, the pathological ones included
            "love", "Jesus", "lo", ".", "", "^And", "[0-9]", "\\bgod\\b", "(\\w+) \\1", "(.*)*x",
            "e.*e.*e.*e.*e.*z",
            // back-references: repeated, unset, ahead of or inside their group, multi-digit
            "(\\w)\\1", "\\b(\\w+)\\b.*\\b\\1\\b", "(a|b)*\\1", "\\1(a)", "(a\\1)", "(th)|e\\1",
            "(?:(t)|h)+\\1", "\\1", "\\10", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", "(T)\\1",
            "(?=(a))(t)\\1", "(^t)h\\1", "(\\bthe\\b) \\1", "((e)|(a))+\\2\\3",
            // look-ahead
            "the(?!e)", "(?=\\w*z)\\w+", "^(?!.*the)", "(?=.*lord)(?=.*god)", "t(?=h)(?!he)",
            "(?=^in)", "((?=a)|b)c", "(?!)", "(?=)", "(?=a)*", "a(?=b)|c", "(?=(?=e)e)",
            "(?!(?=e)e)", "x?(?=\\s)",
            // inside a look-ahead QRegExp sees no word character before it
            "e(?=\\b)", "(?=\\bt)", "h(?=\\Be)",
            // word boundaries
            "\\Bth", "th\\B", "\\b\\b", "\\B", "^\\b", "\\b$", "_\\b", "\\b9", "\\b\\.",
            // classes
            "[[:alpha:]]", "[:alpha:]", "[]a]", "[^]a]", "[a-]", "[Z-a]", "[^Z-a]", "[z-a]",
            "[\\d-z]", "[^\\W\\d]", "[\\x41-\\x43]", "[\\0101]", "[^\\s\\S]", "[.]", "[\\b]", "[]",
            "[^]", "[\\x0080-\\xffff]", "[^\\x0000-\\x007f]",
            // escapes
            "\\x", "\\x41", "\\x00411", "\\0101", "\\0400", "\\n", "\\t", "\\r", "\\v", "\\f",
            "\\a", "\\e", "\\q", "\\A", "\\.", "\\", "\\x017F", "\\x212a", "\\x0130", "\\0",
            "\\x{41}",
            // counts
            "a{2}", "l{2,}", "s{,1}x", "a{}", "e{,}", "(ab){0}c", "a{1024}", "a{1025}", "(e.){3,5}",
            "a**", "a*?", "*a", "^*", "$+", "\\b{2}", "e{1001}", "(?:e\\w){2,1010}",
            "(\\w{2}){600}", "a{3,2}", "x{99999999999}",
            // anchors and alternation
            "^", "$", "^$", "a^", "$a", "(^|x)in", "(the|^)beginning", "earth\\.$", "^\\s*$", "|",
            "a|", "|a", "(|)", "lord|god", "x|(y|z)q", "in|^$",
            // beyond ASCII, in patterns and texts
            "\u017F", "\u017F+", "x\u017F", "(\u017F)", "\u017Fin", "\u212A", "\u212A+", "(\u212A)",
            "\u0130", "\u0130stanbul", "\u0131", "\u0131s", "\u00DF", "STRASSE", "stra\u00DFe",
            "\u1E9E", "\u03C3", "\u03C2", "\u03A3\u03BF\u03C6\u03AF\u03B1", "[\u03C2]", "[^\u017F]",
            "\u041C\u043E\u0441\u043A\u0432\u0430", "\u041C\u041E\u0421\u041A\u0412\u0410",
            "\u00E9", "\u00C9", "[\u00E0-\u00FF]", "\\x00e9", ".\\x017f", "\\xd83d", ".{2}between",
            "\\w+\u212A", "(\u212A)\\1", "(?=\u017F)s"};
        // The pattern doubles as the name of its row, so a failure report shows it. The temporary
        // byte array lives until the end of the statement, by which time newRow has copied the
        // name.
        for (const QString &pattern : patterns)
            QTest::newRow(pattern.toUtf8().constData()) << pattern;
    }

    void matchesReference()
    {
        QFETCH(QString, pattern);
        QCOMPARE(m_Search.find(pattern), referenceHits(m_Texts, pattern));
    }

    void randomExpressionsMatchReference_data()
    {
        // Both rows use the same seed but soon differ in their expressions, because the flag
        // changes which draws are made as well as which items are allowed.
        QTest::addColumn<bool>("regularOnly");
        QTest::newRow("all of the syntax") << false;
        QTest::newRow("what RE2 decides alone") << true;
    }

    void randomExpressionsMatchReference()
    {
        QFETCH(bool, regularOnly);
        // Starts afresh for each row, so a row's 1500 expressions do not depend on whether the
        // other row ran.
        ExpressionGenerator generator(20240611, regularOnly);
        for (int i = 0; i < 1500; ++i) {
            const QString pattern = generator.next();
            const QVector<int> expected = referenceHits(m_Texts, pattern);
            const TextSearch::Outcome outcome = m_Search.search(pattern);
            const QRegExp reference = referenceExpression(pattern);
            const QString expectedMessage =
                reference.isValid() ? QString() : reference.errorString();
            // Only an Invalid outcome contributes its message. A refused pattern thus still has to
            // agree with the reference on the hits, and if QRegExp calls the pattern invalid, the
            // empty message here differs from its error text and the test fails.
            const QString message =
                outcome.status == TextSearch::Outcome::Invalid ? outcome.message : QString();
            if (outcome.hits != expected || message != expectedMessage) {
                QString report;
                // The temporary QDebug has finished writing to the string by the end of this
                // statement, before QFAIL reads it. It also quotes the expression and escapes
                // control characters in it.
                QDebug(&report) << "expression" << pattern << "found" << outcome.hits
                                << outcome.message << "expected" << expected << expectedMessage;
                QFAIL(qPrintable(report));
            }
        }
    }

    // Damaged patterns get QRegExp's verdict and its error text without QRegExp compiling
    // them; QRegExp's own limits on look-aheads and back-references count too.
    void verdicts_data()
    {
        QTest::addColumn<QString>("pattern");
        // Several rows stand on either side of a limit: counts of 1024 and 1025, back-references
        // 14 and 15, and 13 and 14 look-aheads. A count multiplies the look-aheads in its group:
        // two of them under {6} make 12, under {7} they make 14.
        const QStringList patterns = {
            "(",
            ")",
            "a)",
            "(a",
            "(?:a",
            "[",
            "[]",
            "[^]",
            "[a",
            "[\\",
            "[\\B]",
            "[\\1]",
            "[a-\\d]",
            "\\",
            "a\\",
            "*",
            "a**",
            "a{",
            "a{1",
            "a{1,",
            "a{1,2",
            "a{3,2}",
            "a{1024}",
            "a{1025}",
            "a{,1025}",
            "a{99999999999}",
            "{",
            "}",
            "]",
            "a{1000\\0",
            "(a{1000\\0){1000}",
            "\\0400",
            "\\0377",
            "(?",
            "(?i)",
            "(?<=a)",
            "(?<a)",
            "(?=a",
            "(?!a",
            "(?=a]",
            "(?=(?=a)",
            "(?=)",
            "a(?=b)*",
            "a|*",
            "((a)|b",
            "(a))",
            "\\15",
            "\\14",
            "(a)\\14",
            "((?=a)(?=b)){6}",
            "((?=a)(?=b)){7}",
            "(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)",
            "(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)(?=a)",
            "(?=(?=a){14})",
            "(?=\\15)",
            "[a-z]{2}]",
            "(?=a){14}(?<!a)",
            "(?=a){14}]",
            "x{2}{3}",
            "^*",
            "\\b+"};
        for (const QString &pattern : patterns)
            QTest::newRow(pattern.toUtf8().constData()) << pattern;
    }

    // QRegExp reads on after an error and reports the first one it met in its own order (the
    // copies of a count before the token after it, a look-ahead's limit before its closing
    // parenthesis): every ordering of two errors, side by side and one inside the other's
    // group, gets QRegExp's text.
    void firstOfTwoErrors()
    {
        // Each entry is wrong on its own, but two together need not be: [a followed by ] gives the
        // valid class [a], and (a followed by a) gives a complete group. That is why the loop
        // below also expects the verdict valid.
        const QStringList errors = {"(?=a){14}", "(?!b){7}(?=c){7}",
                                    "(?<!a)",    "(?<a)",
                                    "(?x)",      "]",
                                    "}",         "a{3,2}",
                                    "a{2000}",   "a{1,",
                                    "a{2",       "\\0400",
                                    "[\\b]",     "[a",
                                    "(a",        "a)",
                                    "*",         "x**",
                                    "\\15",      "(?=a",
                                    "(?=a]",     "(?=(?=a){14})",
                                    "\\"};
        // Each place is filled with every error, which makes 23 x 23 x 6 = 3174 patterns. With *
        // and ] the second shape gives (*)], where the error inside the group competes with the
        // one after it.
        const QStringList shapes = {"%1%2", "(%1)%2", "%1(%2)", "(?=%1)%2", "(?:%1|%2)", "%1{2}%2"};
        for (const QString &first : errors) {
            for (const QString &second : errors) {
                for (const QString &shape : shapes) {
                    const QString pattern = shape.arg(first, second);
                    const QRegExp reference = referenceExpression(pattern);
                    // Calls the translator directly, since only the verdict and its text matter
                    // here and no text has to be searched.
                    const RegExpTranslator::Translation translation =
                        RegExpTranslator::translate(pattern);
                    const QString expected =
                        reference.isValid() ? QStringLiteral("valid") : reference.errorString();
                    // Any verdict other than Valid is represented by its message, so a refusal
                    // fails too unless its text happens to equal QRegExp's.
                    const QString got = translation.verdict == RegExpTranslator::Translation::Valid
                                            ? QStringLiteral("valid")
                                            : translation.message;
                    if (got != expected)
                        QFAIL(qPrintable(
                            QStringLiteral("%1: %2, QRegExp: %3").arg(pattern, got, expected)));
                }
            }
        }
    }

    void verdicts()
    {
        QFETCH(QString, pattern);
        const QRegExp reference = referenceExpression(pattern);
        const RegExpTranslator::Translation translation = RegExpTranslator::translate(pattern);
        const TextSearch::Outcome outcome = m_Search.search(pattern);
        // The translator and the complete search are checked separately, so a correct verdict that
        // gets lost on its way into the outcome is noticed. For a valid pattern the status must be
        // Found even if no text matches.
        if (reference.isValid()) {
            QCOMPARE(translation.verdict, RegExpTranslator::Translation::Valid);
            QCOMPARE(outcome.status, TextSearch::Outcome::Found);
        } else {
            QCOMPARE(translation.verdict, RegExpTranslator::Translation::Invalid);
            QCOMPARE(translation.message, reference.errorString());
            QCOMPARE(outcome.status, TextSearch::Outcome::Invalid);
            QCOMPARE(outcome.message, reference.errorString());
        }
    }

    // The patterns that froze or crashed the reader: each gets QRegExp's answer (for the long
    // ones, the answer of a short pattern QRegExp matches the same texts with), or is refused
    // or rejected with the reason the README lists.
    void troublesomePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        // When a pattern stands here, its reference hits are the expected ones. The same pattern
        // in both columns means that QRegExp is asked about the original itself.
        QTest::addColumn<QString>("sameAnswerAs"); // or a verdict: "Invalid: ..." "Refused"
        const QString repeatedLookahead = QStringLiteral("(?=");
        QTest::newRow("(?= 30 times")
            << repeatedLookahead.repeated(30) << "Invalid: bad lookahead syntax";
        QTest::newRow("(?= 1000 times")
            << repeatedLookahead.repeated(1000) << "Invalid: bad lookahead syntax";
        // A look-ahead counts as two groups towards the nesting limit of 6000: 4000 of them count
        // as 8000 and are refused before their missing parentheses matter, while 1000 count as
        // 2000 and get the syntax error.
        QTest::newRow("(?= 4000 times") << repeatedLookahead.repeated(4000) << "Refused";
        QTest::newRow("(\\w+) \\1| 500 times") << QStringLiteral("(\\w+) \\1|").repeated(500) << "";
        QTest::newRow("(\\w+) \\1 \\1 wept") << "(\\w+) \\1 \\1 wept"
                                             << "(\\w+) \\1 \\1 wept";
        QTest::newRow("[ab]? 2000 times") << QStringLiteral("[ab]?").repeated(2000) << "";
        QTest::newRow("(a|b)? 1000 times") << QStringLiteral("(a|b)?").repeated(1000) << "";
        QTest::newRow("(\\w+) \\1") << "(\\w+) \\1"
                                    << "(\\w+) \\1";
        // Counted back-references QRegExp compiles in a third of a second; two such counts in
        // a row cost it four times as many transitions.
        for (const char *counted : {"\\1{1000}", "love\\1{1000}", "z\\1{1024}", "x\\1{0,1000}"})
            QTest::newRow(counted) << counted << counted;
        QTest::newRow("\\1{1000}\\1{1000}") << "\\1{1000}\\1{1000}"
                                            << "Refused";
        QTest::newRow("five counted back-references")
            << "\\1{1000}\\1{1000}\\1{1000}\\1{1000}\\1{999}"
            << "Refused";
        QTest::newRow("(a{1000\\0){1000}") << "(a{1000\\0){1000}"
                                           << "Invalid: bad repetition syntax";
        // Each of the 1000 copies may match nothing, so all that a text really needs is a z.
        QTest::newRow("(.?){1000}z") << "(.?){1000}z"
                                     << "z";
        QTest::newRow("(?:a?){1000}(?:a?){1000}") << "(?:a?){1000}(?:a?){1000}"
                                                  << "";
        // Both gaps may be empty, and then all three word boundaries fall on the same spot; what
        // remains is a z at a word boundary.
        QTest::newRow("\\b.{0,500}\\b.{0,500}\\bz") << "\\b.{0,500}\\b.{0,500}\\bz"
                                                    << "\\bz";
        QTest::newRow("look-aheads most texts pass") << "(?=.*e)(?=.*t)(?=.*a)(?=.*o)\\w"
                                                     << "(?=.*e)(?=.*t)(?=.*a)(?=.*o)\\w";
        QTest::newRow("a letter beyond ASCII")
            << QString::fromUtf8("caf\u00e9|\u017Fin") << QString::fromUtf8("caf\u00e9|\u017Fin");
        QTest::newRow("counted back-reference in a look-ahead") << "(?=\\1{1000,}(?))"
                                                                << "Invalid: bad lookahead syntax";
        QTest::newRow("\\w.{100}") << "\\w.{100}"
                                   << "\\w.{100}";
        QTest::newRow("[a-0].{100,200}") << "[a-0].{100,200}"
                                         << "[a-0].{100,200}";
        QTest::newRow(" .{150}") << " .{150}"
                                 << " .{150}";
        QTest::newRow("e.{30}") << "e.{30}"
                                << "e.{30}";
        QTest::newRow("that|(\\w{100}){11}") << "that|(\\w{100}){11}"
                                             << "that|(\\w{100}){11}";
        QTest::newRow("(a|b{0,40}){30}") << "(a|b{0,40}){30}"
                                         << "(a|b{0,40}){30}";
        QTest::newRow("(a{0,10})\\1{200}") << "(a{0,10})\\1{200}"
                                           << "(a{0,10})\\1{200}";
        // The first branch needs a run of 1000 letters a, which the shared texts do not have, so
        // the second branch decides alone.
        QTest::newRow("six long counts or the") << "a{1000}b{1000}c{1000}d{1000}e{1000}f{1000}|the"
                                                << "the";
        QTest::newRow("100,000 nested groups")
            << QString(100000, QLatin1Char('(')) + "a" + QString(100000, QLatin1Char(')'))
            << "Refused";
        QTest::newRow("groups nested 1,000 deep")
            << QString(1000, QLatin1Char('(')) + "love" + QString(1000, QLatin1Char(')')) << "love";
        QTest::newRow("look-aheads nested 3,000 deep, each counting as two groups")
            << QStringLiteral("(?=").repeated(3000) + "love" + QString(3000, QLatin1Char(')'))
            << "love";
        const QString deepGroup =
            QString(3500, QLatin1Char('(')) + "a" + QString(3500, QLatin1Char(')'));
        // The two nests stand one after the other, 3500 and 3000 deep. Together they open 6500
        // groups, over the limit of 6000, but neither is that deep by itself, so the pattern has
        // to be answered.
        const QString deepReference =
            deepGroup + QString(3000, QLatin1Char('(')) + "\\1" + QString(3000, QLatin1Char(')'));
        QTest::newRow("a back-reference deep inside to a deep group")
            << deepReference << deepReference;
        // 3001 look-aheads count as 6002 groups, just past the limit, whereas the 3000 in the row
        // above reach it exactly.
        QTest::newRow("look-aheads nested 3,001 deep")
            << QStringLiteral("(?=").repeated(3001) + "love" + QString(3001, QLatin1Char(')'))
            << "Refused";
    }

    void troublesomePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, sameAnswerAs);
        const TextSearch::Outcome outcome = m_Search.search(pattern);
        if (sameAnswerAs == QLatin1String("Refused")) {
            QCOMPARE(outcome.status, TextSearch::Outcome::Refused);
            QVERIFY(!outcome.message.isEmpty());
        } else if (sameAnswerAs.startsWith(QLatin1String("Invalid: "))) {
            QCOMPARE(outcome.status, TextSearch::Outcome::Invalid);
            // Skips the nine characters of the prefix "Invalid: ", leaving the error text alone.
            QCOMPARE(outcome.message, sameAnswerAs.mid(9));
        } else {
            QCOMPARE(outcome.status, TextSearch::Outcome::Found);
            QCOMPARE(outcome.hits, referenceHits(m_Texts, sameAnswerAs));
        }
    }

    // The reader is safe to call on anything: deep nesting is refused at its guard, and long
    // inputs are read in one pass.
    void readerTakesAnyInput_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("verdict");
        // The verdicts travel through the table as plain integers, because a column of the enum
        // type would need that type registered with Qt's meta-type system.
        const int valid = RegExpTranslator::Translation::Valid;
        const int invalid = RegExpTranslator::Translation::Invalid;
        const int refused = RegExpTranslator::Translation::Refused;
        QTest::newRow("100,000 nested groups")
            << QString(100000, QLatin1Char('(')) + QString(100000, QLatin1Char(')')) << refused;
        QTest::newRow("100,000 open groups") << QString(100000, QLatin1Char('(')) << refused;
        QTest::newRow("100,000 nested look-aheads")
            << QStringLiteral("(?=").repeated(100000) << refused;
        QTest::newRow("a back-reference to a deep group")
            << QString(999, QLatin1Char('(')) + "a" + QString(999, QLatin1Char(')')) + "\\1"
            << valid;
        QTest::newRow("a million letters") << QString(1000000, QLatin1Char('a')) << valid;
        // Seven characters repeated 150,000 times make a pattern of 1,050,000 characters. Writing
        // out the counts would mean 150 million letters, so the reader has to cope without
        // expanding them.
        QTest::newRow("a million counted items")
            << QStringLiteral("a{1000}").repeated(150000) << valid;
        // Copying the group for every reference would take 20,000 x 10,000 = 200 million letters.
        QTest::newRow("a long group referred to 10,000 times")
            << "(" + QString(20000, QLatin1Char('b')) + ")" + QStringLiteral("\\1").repeated(10000)
            << valid;
        // The error is in the very last character, so the reader has to get through all 100,000
        // complete classes before it can report it.
        QTest::newRow("100,000 classes, the last one open")
            << QStringLiteral("[ab]").repeated(100000) + "[" << invalid;
        QTest::newRow("a million alternatives") << QStringLiteral("a|").repeated(500000) << valid;
    }

    void readerTakesAnyInput()
    {
        QFETCH(QString, pattern);
        QFETCH(int, verdict);
        // On the stack the search gives deep patterns: the sanitizers' frames take more than
        // 8 MiB at the deepest nesting allowed.
        int read = -1;
        // The lambda writes to read by reference. Its value may be looked at only after wait has
        // returned true, which also makes the write visible to this thread; a reader that never
        // ran would leave -1, not one of the expected verdicts.
        const std::unique_ptr<QThread> reader(
            QThread::create([&] { read = int(RegExpTranslator::translate(pattern).verdict); }));
        // The stack size has to be set before start, as a running thread keeps the stack it was
        // given.
        reader->setStackSize(TextSearch::ThreadStack);
        reader->start();
        QVERIFY(reader->wait(60000));
        QCOMPARE(read, verdict);
    }

#ifdef Q_OS_LINUX
    // Nested look-aheads make QRegExp's own parser take memory without bound; the search
    // decides them without it. A child process under a capped address space runs them, so a
    // return of that explosion fails here instead of exhausting the machine.
    void repeatedLookaheadsUnderCappedMemory()
    {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // 512 << 20 is 536,870,912, the number of bytes in 512 MiB. The cap is set after the
            // fork, so it binds the child and not the test process.
            AddressSpaceCap cap(qint64(512) << 20);
            bool ok = true;
            for (const int repeats : {25, 30, 1000}) {
                const TextSearch::Outcome outcome =
                    m_Search.search(QStringLiteral("(?=").repeated(repeats));
                // The results are gathered in one flag because a failing QVERIFY would return from
                // this function and let the child carry on as a second test run.
                ok = ok && outcome.status != TextSearch::Outcome::Found;
            }
            ok = ok && m_Search.search("(?=\\1{1000,}(?))").status == TextSearch::Outcome::Invalid;
            // Leaves at once, without running destructors or exit handlers that belong to the
            // parent's test run. The exit code is the only result the parent receives.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // A child killed by a signal, for instance after an uncaught failed allocation, has no
        // exit code, so this has to be checked before the code is read.
        QVERIFY2(WIFEXITED(status), "the search crashed under a capped address space");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
#endif

#ifdef Q_OS_LINUX
    // Where the system starts no thread (here too little address space is left for one more
    // thread's stack), the search answers on the caller's thread: the same hits for a search
    // large enough to want a second thread, and a refusal saying why for a pattern nested too
    // deep for the caller's stack. A child copy of this test runs it, with no search thread
    // started before the cap.
    void answersWhenNoThreadStarts()
    {
        const char *const child = "LUMORIA_TEXTSEARCH_NO_THREADS";
        // The same test function plays both roles: without the variable it starts a copy of the
        // program, and with it, it runs the actual checks.
        if (qEnvironmentVariableIsSet(child)) {
            QStringList texts;
            // With more than 300 texts added per round, at most 14 rounds are needed to reach
            // 4096.
            while (texts.size() < 4096)
                texts += m_Texts;
            TextSearch search;
            search.setTexts(texts);
            search.prepare();
            const QVector<int> expected = referenceHits(texts, QStringLiteral("love|wept"));
            const QString deep =
                QString(1500, QLatin1Char('(')) + "love" + QString(1500, QLatin1Char(')'));
            // The texts, the preparation and the reference answer come first, so the cap of 48 MiB
            // bears on nothing but the two searches below.
            AddressSpaceCap cap(qint64(48) << 20);
            QCOMPARE(search.find(QStringLiteral("love|wept")), expected);
            const TextSearch::Outcome outcome = search.search(deep);
            QCOMPARE(int(outcome.status), int(TextSearch::Outcome::Refused));
            QVERIFY2(outcome.message.contains(QLatin1String("thread")),
                     qPrintable(outcome.message));
            // Shows that both answers came without a search thread. Had one been started after
            // all, the hits above would say nothing about the fallback.
            QCOMPARE(SearchThreads::liveThreads(), 0);
            // Without this return the copy would go on to start a copy of itself, and so on.
            return;
        }
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(child), QStringLiteral("1"));
        copy.setProcessEnvironment(environment);
        // Merges both output channels, so that the readAll below can show everything the copy
        // printed when it fails.
        copy.setProcessChannelMode(QProcess::MergedChannels);
        // The function name as argument makes the copy run this one test, so no earlier test can
        // have started search threads in it.
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("answersWhenNoThreadStarts")});
        QVERIFY2(copy.waitForFinished(120000), "the search never answered without threads");
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
                 copy.readAll().constData());
    }
#endif

#ifdef LUMORIA_LEAKPROBE
    // QRegExp's parser leaks on look-aheads past its limit, so the search and the match marks
    // must reject such patterns without QRegExp, or the leak is theirs. The probe, built with
    // the sanitizers only, checks for leaks after both have answered, then compiles the pattern
    // with QRegExp itself, which must leak, or the first check proved nothing.
    void overLimitLookaheadsNeverReachQRegExp_data()
    {
        QTest::addColumn<QString>("pattern");
        // Every row brings the number of look-aheads to at least fourteen in another way: in a
        // row, as 7 copies of 2, as fourteen inside one more, and as 7 on each side of an
        // alternation.
        QTest::newRow("fourteen in a row") << QStringLiteral("(?=t)").repeated(14);
        QTest::newRow("in the copies a count makes") << "((?=h)(?!e)){7}";
        QTest::newRow("in a look-ahead's own expression") << "(?!(?=o){14})";
        QTest::newRow("across alternatives")
            << QStringLiteral("(?=l)").repeated(7) + "|" + QStringLiteral("(?!w)").repeated(7);
    }

    void overLimitLookaheadsNeverReachQRegExp()
    {
        QFETCH(QString, pattern);
        QProcess probe;
        // Passes the probe's error output straight through to that of this test, which is where
        // the leak report mentioned in the messages below appears.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(LUMORIA_LEAKPROBE), {pattern});
        QVERIFY2(probe.waitForFinished(60000), qPrintable(probe.errorString()));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        // The known codes are then tested one by one for their messages, and the final comparison
        // catches any other.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe.exitCode() != 1, "the pattern was not rejected as invalid");
        QVERIFY2(probe.exitCode() != 2, "the search or the match marks leaked (report above)");
        QVERIFY2(probe.exitCode() != 3, "QRegExp's own compile leaked nothing: leak checking is "
                                        "off, or the pattern no longer shows Qt's leak");
        QCOMPARE(probe.exitCode(), 0);
    }
#endif

    // Searches on two threads at once, and on the second thread the search runs on, give the
    // same hits as the synchronous one, and count every text decided once; a raised flag stops
    // a search with nothing.
    void backgroundAndCancelled_data()
    {
        // Each row is named after the way of deciding it is meant to take, yet the assertions are
        // the same for all of them: the hits must not depend on that way.
        QTest::addColumn<QString>("pattern");
        QTest::newRow("RE2 decides") << "\\bgod\\b";
        QTest::newRow("QRegExp confirms") << "(\\w+) \\1";
        QTest::newRow("QRegExp alone") << "that|(\\w{100}){11}";
        QTest::newRow("the faster way") << "e.{30}";
        QTest::newRow("RE2's automaton overflows") << "e.{130}z";
        QTest::newRow("RE2 slow on a few texts") << "\\b.{0,25}\\b.{0,25}\\bagain";
    }

    void backgroundAndCancelled()
    {
        QFETCH(QString, pattern);
        // Enough texts for the work to be shared by two threads.
        QStringList texts;
        // Ten copies give more than 3000 texts, as initTestCase has made sure of more than 300 in
        // one.
        for (int i = 0; i < 10; ++i)
            texts += m_Texts;
        TextSearch search;
        search.setTexts(texts);
        search.prepare();
        const QVector<int> expected = referenceHits(texts, pattern);
        QCOMPARE(search.find(pattern), expected);

        TextSearch::Outcome first;
        TextSearch::Outcome second;
        // Starts at -1 but has to end at exactly the number of texts, so the search must set the
        // counter itself; merely adding to the old value would end one short.
        std::atomic<int> decided{-1};
        // Both threads search the same object at the same time, each writing to an outcome of its
        // own. The outcomes are read only after both joins.
        std::thread one([&] { first = search.search(pattern, nullptr, &decided); });
        std::thread two([&] { second = search.search(pattern); });
        one.join();
        two.join();
        QCOMPARE(first.status, TextSearch::Outcome::Found);
        QCOMPARE(first.hits, expected);
        QCOMPARE(second.hits, expected);
        QCOMPARE(search.textCount(), texts.size());
        QCOMPARE(decided.load(), texts.size());

        // The flag is raised before the search begins, so no text needs to be examined;
        // cancelledMidSearch covers a flag raised later.
        const std::atomic<bool> cancel{true};
        const TextSearch::Outcome cancelled = search.search(pattern, &cancel);
        QCOMPARE(cancelled.status, TextSearch::Outcome::Cancelled);
        QVERIFY(cancelled.hits.isEmpty());
    }

    // A flag raised from another thread while both of the search's threads are busy stops
    // them: the search returns Cancelled long before it could have finished. RE2 cannot take
    // the pattern, and QRegExp spends milliseconds on each of these texts.
    void cancelledMidSearch()
    {
        QStringList texts;
        // Thirteen copies pass the check below only if the shared list has at least 308 texts (308
        // x 13 = 4004). The appended # gives each text the character that the pattern ends with.
        for (int i = 0; i < 13; ++i)
            for (const QString &text : qAsConst(m_Texts))
                texts += text + QStringLiteral(" #");
        QVERIFY(texts.size() > 4000);
        TextSearch search;
        search.setTexts(texts);
        search.prepare();
        std::atomic<bool> cancel{false};
        std::atomic<int> decided{0};
        std::promise<TextSearch::Outcome> answer;
        // The future allows waiting with a time limit, which joining a std::thread does not.
        std::future<TextSearch::Outcome> answered = answer.get_future();
        std::thread running(
            [&] { answer.set_value(search.search("(?:.{,140}){,9}#", &cancel, &decided)); });
        // Waits until at least one text has been decided, so the flag is raised during the search
        // and not before it.
        QTRY_VERIFY_WITH_TIMEOUT(decided.load() > 0, 60000);
        cancel = true;
        const bool stopped =
            answered.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        // The join comes before the checks because a failing check returns from the function, and
        // destroying a std::thread that is still joinable ends the whole program.
        running.join();
        QVERIFY2(stopped, "the search went on for 30 s after it was cancelled");
        QCOMPARE(answered.get().status, TextSearch::Outcome::Cancelled);
        // A search that had run to its end would have decided all the texts; a smaller count shows
        // that it stopped early.
        QVERIFY(decided.load() < texts.size());
    }

private:
    // Has to stay the same list that m_Search was given, since the tests compare hits in m_Search
    // with reference hits computed from this one.
    QStringList m_Texts;
    TextSearch m_Search;
};

// Creates a QCoreApplication without a GUI, which applicationFilePath and QProcess above rely on.
// The moc output is included afterwards because the class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
