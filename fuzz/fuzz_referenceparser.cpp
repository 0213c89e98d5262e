// The go-to field's reference reading on the shipped text, with random and mutated inputs:
// whatever is typed, a Found answer points at a verse that exists, every answer says something
// short to the reader when it must, blanks around the text change nothing, and no parse takes
// more than a millisecond of processor time.

#include "bibleelement.h"
#include "fuzzcheck.h"
#include "referenceparser.h"
#include "scripturedocument.h"

#include <QObject>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

namespace {

// More than the field shows at once; longer inputs only repeat what these reach.
constexpr size_t MaxInputBytes = 2048;
// A message quotes a short part of what was typed, so it stays short whatever the input.
constexpr int LongestMessage = 240;

struct Text
{
    QObject owner;
    QList<BibleElement *> books;
    std::unique_ptr<ReferenceParser> parser;
};

Text &shippedText()
{
    static Text text;
    if (!text.parser) {
        ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")),
                                 &text.owner, text.books);
        fuzzRequire(!text.books.isEmpty(), "the shipped text did not load");
        text.parser = std::make_unique<ReferenceParser>(text.books);
    }
    return text;
}

// The least of three runs, so that a busy machine does not pass for a slow parse.
double leastSeconds(const ReferenceParser &p_Parser, const QString &p_Typed)
{
    double least = 1e9;
    for (int run = 0; run < 3 && least > 1e-3; ++run) {
        const std::clock_t start = std::clock();
        p_Parser.parse(p_Typed);
        least = std::min(least, double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return least;
}

bool sameAnswer(const ReferenceParser::Result &p_A, const ReferenceParser::Result &p_B)
{
    return p_A.status == p_B.status && p_A.book == p_B.book && p_A.chapter == p_B.chapter &&
           p_A.verse == p_B.verse;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    shippedText().parser->parse(QStringLiteral("John 3:16"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_Data, size_t p_Size)
{
    if (p_Size > MaxInputBytes)
        return -1;
    const QString typed = QString::fromUtf8(reinterpret_cast<const char *>(p_Data), int(p_Size));
    const Text &text = shippedText();

    const ReferenceParser::Result result = text.parser->parse(typed);
    if (result.status == ReferenceParser::Result::Found) {
        fuzzRequire(result.book >= 0 && result.book < text.books.size(), "a book out of range");
        const QList<BibleElement *> &chapters = text.books.at(result.book)->elements();
        fuzzRequire(result.chapter >= 0 && result.chapter < chapters.size(),
                    "a chapter out of range");
        fuzzRequire(result.verse >= 0 &&
                        result.verse < chapters.at(result.chapter)->elements().size(),
                    "a verse out of range");
    } else {
        fuzzRequire(!result.message.isEmpty(), "a refusal without a message");
    }
    fuzzRequire(result.message.size() <= LongestMessage, "a message too long to show");
    fuzzRequire(sameAnswer(result, text.parser->parse(QStringLiteral("  ") + typed +
                                                      QStringLiteral(" \t"))),
                "blanks around the text changed the answer");
    fuzzRequire(leastSeconds(*text.parser, typed) <= 1e-3, "a parse took more than 1 ms");
    return 0;
}
