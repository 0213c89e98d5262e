// The search against QRegExp itself on a few fixed texts, some beyond ASCII: every Found answer
// must be QRegExp's, and no pattern may take the search more than a second unless QRegExp's own
// loop takes half as long. Refused and Invalid patterns answer nothing to compare.

#include "fuzzcheck.h"
#include "qtleakpause.h"
#include "textsearch.h"

#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace {

// Long enough for nested groups, counts and look-aheads; longer ones only slow the search down.
constexpr size_t MaxPatternBytes = 64;

const QStringList &texts()
{
    static const QStringList list = {
        QStringLiteral("In the beginning God created the heaven and the earth."),
        QStringLiteral("Jesus wept."),
        QStringLiteral("And God said, Let there be light: and there was light."),
        QStringLiteral("O LORD, how manifold are thy works! (Selah) 12 x_3 a-b"),
        QString(),
        QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaab"),
        QStringLiteral("Wei\u00DF, Stra\u00DFe, \u00C4rger und \u00D6l"),
        QStringLiteral("\u0395\u039D \u0391\u03A1\u03A7\u0397 \u03B7\u03BD \u03BF "
                       "\u03BB\u03CC\u03B3\u03BF\u03C2"),
        QStringLiteral("Kelvin \u212A, long \u017F, dotless \u0131, \u0130stanbul"),
        QStringLiteral("na\u00EFve caf\u00E9 \u2013 \u201Cquoted\u201D \u2026"),
        QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8"),
        QStringLiteral("beyond the plane \U0001F600 too"),
    };
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_Data, size_t p_Size)
{
    if (p_Size > MaxPatternBytes)
        return -1;
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(p_Data), int(p_Size));

    TextSearch search;
    search.setTexts(texts());
    // No pause here: the search rejects the patterns on which QRegExp's parser leaks without
    // compiling them, so any leak is the search's own. Processor time, so that a busy machine
    // does not pass for a slow search.
    std::clock_t start = std::clock();
    const TextSearch::Outcome outcome = search.search(pattern);
    const std::clock_t first = std::clock() - start;
    if (outcome.status != TextSearch::Outcome::Found)
        fuzzRequire(first <= CLOCKS_PER_SEC, "the search took more than a second to say no");
    // QRegExp keeps the engines it compiled, so whichever side runs second has the compile for
    // free: the search is timed again from the state the loop below starts in.
    start = std::clock();
    const TextSearch::Outcome again = search.search(pattern);
    const std::clock_t ours = std::clock() - start;
    fuzzRequire(again.status == outcome.status && again.hits == outcome.hits,
                "the same search answered differently");
    if (outcome.status != TextSearch::Outcome::Found)
        return 0;

    const std::clock_t loopStart = std::clock();
    const QVector<int> expected = referenceHits(texts(), pattern);
    const std::clock_t loop = std::clock() - loopStart;
    fuzzRequire(outcome.hits == expected, "the search and QRegExp disagree");
    // A pattern QRegExp itself is slow on is answered, and may take what QRegExp takes.
    fuzzRequire(ours <= CLOCKS_PER_SEC || ours <= 2 * loop,
                "the search took more than a second and more than twice QRegExp's loop");
    return 0;
}
