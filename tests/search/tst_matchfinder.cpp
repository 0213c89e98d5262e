#include "bibleelement.h"
#include "matchfinder.h"
#include "referencespans.h"
#include "scripturedocument.h"

#include <QRandomGenerator>
#include <QtTest>

// Where a pattern matches in a verse, against QRegExp's own successive matches: on chosen
// cases, on every verse of the shipped text, and for random patterns on a slice of it.
class TestMatchFinder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void spans_data();
    void spans();
    void spansByQRegExp_data();
    void spansByQRegExp();
    void refusal_data();
    void refusal();
    void everyVerse();
    void randomPatterns();

private:
    QString verse(const QString &p_Name) const;

    QObject m_Owner;
    QStringList m_Texts;
    QHash<QString, QString> m_TextOf;
};

namespace {

using Spans = QVector<MatchFinder::Span>;

QString shown(const QString &p_Text, const Spans &p_Spans)
{
    QStringList parts;
    for (const MatchFinder::Span &span : p_Spans)
        parts << QStringLiteral("%1+%2 \"%3\"")
                     .arg(span.start)
                     .arg(span.length)
                     .arg(p_Text.mid(span.start, span.length));
    return parts.join(QLatin1String(", "));
}

// Empty when the finder gives QRegExp's spans of the pattern in p_Text; otherwise both.
QString mismatch(const MatchFinder &p_Finder, const QString &p_Pattern, const QString &p_Text)
{
    const Spans found = p_Finder.find(p_Text);
    const Spans expected = referenceSpans(p_Pattern, p_Text);
    if (found == expected)
        return QString();
    return p_Pattern + QLatin1String(" in \"") + p_Text + QLatin1String("\": ") +
           shown(p_Text, found) + QLatin1String(" against ") + shown(p_Text, expected);
}

// Patterns made of what decides where a match starts and ends: alternatives of unequal length,
// optional and counted items, classes, anchors and word boundaries. Nearly all of them RE2 reads
// exactly.
class PatternMaker
{
public:
    explicit PatternMaker(quint32 p_Seed) : m_Random(p_Seed) {}

    QString next()
    {
        QString pattern = sequence();
        while (below(4) == 0)
            pattern += QLatin1Char('|') + sequence();
        return pattern;
    }

private:
    int below(int p_Bound) { return int(m_Random.bounded(p_Bound)); }

    QString sequence()
    {
        static const QStringList atoms = {
            "a",        "e",         "th",      "the",        "\\w", "\\s",      ".",
            "[a-e]",    "[^aeiou ]", "\\b",     "^",          "$",   "(and|an)", "(?:e|ee)",
            "(o|oo|u)", ",",         "(\\w+ )", "(h|he|her)", "\\d", "[A-Z]",    "\\B"};
        static const QStringList counts = {"", "", "", "?", "*", "+", "{2}", "{0,3}", "{1,2}"};
        QString out;
        const int length = 1 + below(4);
        for (int i = 0; i < length; ++i)
            out += atoms.at(below(atoms.size())) + counts.at(below(counts.size()));
        return out;
    }

    QRandomGenerator m_Random;
};

} // namespace

void TestMatchFinder::initTestCase()
{
    QList<BibleElement *> books;
    QVERIFY(ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                     &m_Owner, books));
    for (BibleElement *book : qAsConst(books)) {
        for (BibleElement *chapter : book->elements()) {
            for (BibleElement *verse : chapter->elements()) {
                m_Texts.append(verse->text(0));
                m_TextOf.insert(verse->name(), verse->text(0));
            }
        }
    }
    QVERIFY(m_Texts.size() > 30000);
}

QString TestMatchFinder::verse(const QString &p_Name) const
{
    return m_TextOf.value(p_Name);
}

void TestMatchFinder::spans_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    // Counts that QRegExp compiles in a tenth of a second but that the whole-text search
    // answers without it, and one that QRegExp takes a second over in one verse.
    QTest::newRow("(a?){1000}b") << "(a?){1000}b" << verse("Genesis 1:1");
    QTest::newRow("(x?){1024}y") << "(x?){1024}y" << verse("Genesis 1:5");
    QTest::newRow("(e?){1000}z") << "(e?){1000}z" << verse("Genesis 4:19");
    QTest::newRow("(\\w?){700}x") << "(\\w?){700}x" << verse("Genesis 1:31");
    QTest::newRow("(.?){200}z") << "(.?){200}z" << verse("Genesis 4:23");
    // The longest match at the leftmost place, whichever alternative comes first.
    QTest::newRow("shorter alternative first") << "the|there" << verse("Genesis 1:3");
    QTest::newRow("longest of the combinations")
        << "(and|and the) (earth|earth was)" << verse("Genesis 1:2");
    // A match after the first one still sees the text before it.
    QTest::newRow("caret only at the start") << "^and|,"
                                             << "And and, and";
    QTest::newRow("word boundary after a match") << "\\band|an"
                                                 << "band and an";
    QTest::newRow("dollar at the very end") << "d$|d "
                                            << "and end\nand";
    QTest::newRow("empty matches") << "w?" << verse("John 11:35");
    QTest::newRow("nothing but empty matches") << "x*" << verse("John 11:35");
}

// Left to QRegExp: characters beyond ASCII, back-references and look-aheads. QRegExp finds
// these spans itself, so they are written out here rather than asked of QRegExp again.
void TestMatchFinder::spansByQRegExp_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("beyond ASCII") << "caf.|na.ve"
                                  << QString::fromUtf8("caf\u00E9, CAF\u00C9 and na\u00EFve")
                                  << QString::fromUtf8("0+4 \"caf\u00E9\", 6+4 \"CAF\u00C9\", "
                                                       "15+5 \"na\u00EFve\"");
    QTest::newRow("a back-reference")
        << "(\\w)\\1" << verse("Genesis 1:2") << "52+2 \"ss\", 81+2 \"ee\"";
    QTest::newRow("a look-ahead") << "\\w+(?=,)" << verse("Genesis 1:2") << "26+4 \"form\"";
    QTest::newRow("costly counts beyond ASCII")
        << "(a?){1000}b" << QString::fromUtf8("\u00E9 a bab") << "4+1 \"b\", 5+2 \"ab\"";
}

void TestMatchFinder::spans()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QVERIFY(!text.isEmpty());

    const MatchFinder finder(pattern);
    QVERIFY(!finder.refuses(text));
    QVERIFY(finder.findsByRe2(text));
    const Spans expected = referenceSpans(pattern, text);
    QCOMPARE(shown(text, finder.find(text)), shown(text, expected));
}

void TestMatchFinder::spansByQRegExp()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const MatchFinder finder(pattern);
    QVERIFY(!finder.refuses(text));
    QVERIFY(!finder.findsByRe2(text));
    QCOMPARE(shown(text, finder.find(text)), expected);
}

void TestMatchFinder::refusal_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");

    const QString ascii = QStringLiteral("the zeal of the Lord");
    const QString beyond = QString::fromUtf8("the z\u00E8le of the Lord, amaz\u00E9d");
    QTest::newRow("invalid") << "(love" << ascii << true;
    QTest::newRow("beyond what is read safely") << "((a{1000}){1000}){1000}" << ascii << true;
    // RE2 takes it on an ASCII verse; QRegExp would take seconds over the other.
    QTest::newRow("slow for QRegExp, ASCII") << "(.?){1000}z" << ascii << false;
    QTest::newRow("slow for QRegExp, beyond ASCII") << "(.?){1000}z" << beyond << true;
    // Beyond RE2's counts: QRegExp takes a second and 230 MB to compile it.
    QTest::newRow("nested counts") << "((a?){100}){30}b" << ascii << true;
    QTest::newRow("back-reference") << "(\\w)\\1" << beyond << false;
    QTest::newRow("costly compile, short verse")
        << "(e?){1000}z" << QString::fromUtf8("z\u00E8le") << false;
}

// A refused text gets nothing, and only what QRegExp would spend on it decides.
void TestMatchFinder::refusal()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, refused);

    const MatchFinder finder(pattern);
    QCOMPARE(finder.refuses(text), refused);
    if (refused)
        QCOMPARE(finder.find(text).size(), 0);
}

// Exact patterns, whose spans RE2 finds, on every verse of the text.
void TestMatchFinder::everyVerse()
{
    // Those QRegExp takes long over are rows of spans() instead.
    const QStringList patterns = {
        "love", "l.ve",          "the\\w*", "\\bgod\\b", "^And",           "\\.$",
        "a|ab", "the|there|her", "e.*e",    "\\w+",      "\\b\\w{2,3}\\b", "\\B\\w",
        "o+|u", "(in|into|i)n?", ".{0,5}d", "(e?){5}e",  "[^a-z ]+",       "(\\w+ ){3}"};
    for (const QString &pattern : patterns) {
        const MatchFinder finder(pattern);
        for (const QString &text : qAsConst(m_Texts)) {
            QVERIFY2(finder.findsByRe2(text), qPrintable(pattern));
            const QString fault = mismatch(finder, pattern, text);
            if (!fault.isEmpty())
                QFAIL(qPrintable(fault));
        }
    }
}

void TestMatchFinder::randomPatterns()
{
    const QStringList slice = m_Texts.mid(0, 300);
    PatternMaker maker(20);
    int byRe2 = 0;
    for (int i = 0; i < 400; ++i) {
        const QString pattern = maker.next();
        const MatchFinder finder(pattern);
        byRe2 += finder.findsByRe2(slice.first()) ? 1 : 0;
        for (const QString &text : slice) {
            const QString fault = mismatch(finder, pattern, text);
            if (!fault.isEmpty())
                QFAIL(qPrintable(fault));
        }
    }
    // Otherwise the comparison above would be QRegExp's with itself.
    QVERIFY2(byRe2 > 300, qPrintable(QString::number(byRe2)));
}

QTEST_MAIN(TestMatchFinder)
#include "tst_matchfinder.moc"
