#include "regexptranslator.h"

#include "compilecost.h"
#include "patterntokenizer.h"
#include "re2text.h"

#include <QRegExp>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

using CharSet = RegExpTranslator::CharSet;
using Cost = RegExpTranslator::Cost;
using Filter = RegExpTranslator::Filter;
using Translation = RegExpTranslator::Translation;
using Shape = CompileCost::Shape;
using Re2Text::Unbounded;

// QRegExp's own limits per compiled expression; a look-ahead is an expression of its own.
constexpr int MaxLookaheads = 13;
constexpr int MaxBackReferences = 14;
// Groups nest no deeper than this: the reading descends once per group, as QRegExp's compile
// does, and each level costs either of them about 0.8 KiB of stack (a look-ahead about 1.3 KiB,
// so it counts as two levels). At the limit both stay within 5 MiB, safe on the usual 8 MiB
// of a main thread; the search itself runs deep patterns on threads of its own with more.
constexpr int MaxDepth = 6000;
// A back-reference's stand-in beyond this size is replaced by "anything": copies of long
// groups would make the translation grow with the square of the pattern.
constexpr size_t MaxCopySize = 2000;

// A translated part of the pattern.
struct Piece
{
    std::string expression;
    std::vector<CharSet> required;     // every match of the part holds a character of each set
    std::vector<std::string> literals; // ... and each of these strings
    int minLength = 0;                 // ... and at least this many characters
    bool isRun = true;                 // only single characters, one after the other
    std::vector<CharSet> run;          // their sets, when it is a run
    Shape shape;
};

// QRegExp counts reach 1024 only, so this keeps minimum lengths far from overflow.
int cappedProduct(int p_A, int p_B)
{
    return int(std::min<long long>(1LL << 24, 1LL * p_A * p_B));
}

enum class Mode
{
    Normal,
    // The stand-in for a back-reference, which repeats the text its group captured. The
    // group's assertions held where the group matched, not where the text comes again, so
    // they are left out, and back-references inside match anything.
    Copy
};

char upperAscii(int p_Char)
{
    return char(p_Char >= 'a' && p_Char <= 'z' ? p_Char - ('a' - 'A') : p_Char);
}

bool isCaseClosed(const CharSet &p_Set)
{
    for (int c = 'A'; c <= 'Z'; ++c)
        if (p_Set[c] != p_Set[RegExpTranslator::lowerAscii(c)])
            return false;
    return true;
}

CharSet lowered(const CharSet &p_Set)
{
    CharSet out;
    for (int c = 0; c < 128; ++c)
        if (p_Set[c])
            out.set(RegExpTranslator::lowerAscii(c));
    return out;
}

char onlyMember(const CharSet &p_Set)
{
    for (int c = 0; c < 128; ++c)
        if (p_Set[c])
            return char(c);
    return 0;
}

// The ASCII characters that a character outside ASCII might match under any of the case
// mappings QRegExp uses: its matcher compares lower-case forms, its literal-string search
// compares folded forms (so U+212A KELVIN SIGN matches k, and U+017F LONG S matches s only in
// some patterns).
CharSet asciiRelatives(QChar p_Char)
{
    CharSet out;
    for (int c = 0; c < 128; ++c) {
        const QChar ascii(c);
        if (ascii.toLower() == p_Char.toLower() || ascii.toUpper() == p_Char.toUpper() ||
            ascii.toCaseFolded() == p_Char.toCaseFolded())
            out.set(c);
    }
    return out;
}

class Reader
{
public:
    explicit Reader(const QString &p_Pattern) : m_Tokens(p_Pattern) {}

    Translation read()
    {
        Translation out;
        advance();
        const Piece whole = parseExpression(Mode::Normal, true);
        if (!stopped() && token().kind != Token::End)
            fail(ErrorLeftDelimiter); // a ) without its (
        if (stopped()) {
            const QString &refusal = m_Tokens.refusal();
            out.verdict = refusal.isEmpty() ? Translation::Invalid : Translation::Refused;
            out.message = refusal.isEmpty() ? QString::fromLatin1(m_Tokens.error()) : refusal;
            return out;
        }
        out.cost = m_CostModel.cost();
        out.translated = true;
        out.exact = m_Exact;
        out.filters.push_back(filterOf(whole));
        out.filters.insert(out.filters.end(), m_Lookaheads.begin(), m_Lookaheads.end());
        out.requirementsDecide =
            out.filters.size() == 1 && whole.isRun &&
            (whole.run.size() <= 1 ||
             std::all_of(whole.run.begin(), whole.run.end(),
                         [](const CharSet &p_Set) { return p_Set.count() == 1; }));
        if (!m_Exact)
            out.exactAlternatives = m_ExactAlternatives;
        out.items.assign(m_Items.begin(), m_Items.end());
        return out;
    }

private:
    const Token &token() const { return m_Tokens.token(); }
    bool stopped() const { return m_Tokens.stopped(); }
    void advance() { m_Tokens.advance(); }
    void fail(const char *p_Error) { m_Tokens.fail(p_Error); }
    void refuse(const QString &p_Why) { m_Tokens.refuse(p_Why); }
    void addWork(double p_Work, double p_Transitions = 0)
    {
        m_CostModel.addWork(p_Work, p_Transitions);
    }
    Shape concatenated(const Shape &p_A, const Shape &p_B)
    {
        return m_CostModel.concatenated(p_A, p_B);
    }
    static Shape alternated(const Shape &p_A, const Shape &p_B)
    {
        return CompileCost::alternated(p_A, p_B);
    }

    // --- the grammar: QRegExp's, building the translation and the cost ----------------

    static Filter filterOf(const Piece &p_Piece)
    {
        return {p_Piece.expression, p_Piece.required, p_Piece.literals, p_Piece.minLength};
    }

    // Look-aheads found since p_Mark turned out not to lie on every path of a match.
    void dropLookaheads(size_t p_Mark) { m_Lookaheads.resize(p_Mark); }

    bool endsTerm() const
    {
        return token().kind == Token::End || token().kind == Token::RightParen ||
               token().kind == Token::Bar;
    }

    Piece parseExpression(Mode p_Mode, bool p_TopLevel = false)
    {
        // The whole pattern is one level; each group and look-ahead adds one.
        if (m_Depth > MaxDepth && p_Mode == Mode::Copy) {
            // A copy read deeper than any group of the pattern nests: it becomes "anything".
            m_CopyTooDeep = true;
            m_Tokens.stop();
            return Piece();
        }
        if (m_Depth > MaxDepth) {
            refuse(QStringLiteral("groups nested more than %1 deep (a look-ahead counts as two)")
                       .arg(MaxDepth));
            return Piece();
        }
        ++m_Depth;
        const size_t mark = m_Lookaheads.size();
        std::vector<Piece> branches;
        std::vector<std::string> exactBranches;
        for (;;) {
            const bool exactSoFar = m_Exact;
            m_Exact = true;
            branches.push_back(parseTerm(p_Mode));
            if (m_Exact)
                exactBranches.push_back(branches.back().expression);
            m_Exact = exactSoFar && m_Exact;
            if (stopped() || token().kind != Token::Bar)
                break;
            advance();
        }
        --m_Depth;
        if (p_TopLevel && !exactBranches.empty() && exactBranches.size() < branches.size()) {
            // Grouped, so that an empty alternative still makes a pattern that matches.
            for (size_t i = 0; i < exactBranches.size(); ++i)
                m_ExactAlternatives += (i ? "|(?:" : "(?:") + exactBranches[i] + ')';
        }
        if (branches.size() == 1)
            return branches.front();

        dropLookaheads(mark);
        Piece out;
        out.isRun = false;
        out.minLength = branches.front().minLength;
        out.shape = branches.front().shape;
        bool everyBranchRequires = true;
        CharSet either;
        for (size_t i = 0; i < branches.size(); ++i) {
            const Piece &branch = branches[i];
            out.expression += (i ? "|" : "") + branch.expression;
            out.minLength = std::min(out.minLength, branch.minLength);
            if (i)
                out.shape = alternated(out.shape, branch.shape);
            if (branch.required.empty()) {
                everyBranchRequires = false;
            } else {
                either |= *std::min_element(
                    branch.required.begin(), branch.required.end(),
                    [](const CharSet &a, const CharSet &b) { return a.count() < b.count(); });
            }
        }
        if (everyBranchRequires)
            out.required.push_back(either);
        return out;
    }

    Piece parseTerm(Mode p_Mode)
    {
        Piece out;
        std::string letters; // consecutive items of one character each: a required string
        const auto endLetters = [&] {
            if (letters.size() > 1) // single characters are in the required sets already
                out.literals.push_back(letters);
            letters.clear();
        };
        bool first = true;
        while (!stopped() && !endsTerm()) {
            const Piece factor = parseFactor(p_Mode);
            out.expression += factor.expression;
            out.required.insert(out.required.end(), factor.required.begin(), factor.required.end());
            out.minLength = std::min(1 << 24, out.minLength + factor.minLength);
            out.isRun = out.isRun && factor.isRun;
            out.run.insert(out.run.end(), factor.run.begin(), factor.run.end());
            out.shape = first ? factor.shape : concatenated(out.shape, factor.shape);
            first = false;
            if (factor.isRun && factor.run.size() == 1 && factor.run.front().count() == 1) {
                letters += onlyMember(factor.run.front());
            } else {
                endLetters();
                out.literals.insert(out.literals.end(), factor.literals.begin(),
                                    factor.literals.end());
            }
        }
        endLetters();
        return out;
    }

    Piece parseFactor(Mode p_Mode)
    {
        const size_t mark = m_Lookaheads.size();
        const Cost before = m_CostModel.cost();
        const int lookaheadsBefore = m_EngineLookaheads;
        Piece atom = parseAtom(p_Mode);
        if (stopped() || token().kind != Token::Quantifier)
            return atom;
        const int min = token().min;
        const int max = token().max;

        // QRegExp reads the item again for each copy a count makes, look-aheads included, and
        // only then the token after the count: a limit met in the copies is its first error.
        const int mandatory = min == 0 ? 0 : min - 1;
        const int optional = max == InfiniteRepeat ? 0 : std::max(0, max - (mandatory + 1));
        const int copies = mandatory + optional;
        if (p_Mode == Mode::Normal) {
            addWork(copies * (m_CostModel.cost().work - before.work),
                    copies * (m_CostModel.cost().transitions - before.transitions));
            m_EngineLookaheads += copies * (m_EngineLookaheads - lookaheadsBefore);
            if (m_EngineLookaheads > MaxLookaheads) {
                fail(ErrorLimit);
                return atom;
            }
        }
        advance();
        if (stopped())
            return atom;

        // Rewritten in place: a second piece here would cost the stack on every nested level.
        atom.isRun = false;
        atom.run.clear();
        atom.expression =
            Re2Text::repeated(atom.expression, min, max == InfiniteRepeat ? Unbounded : max);
        atom.minLength = cappedProduct(atom.minLength, min);
        atom.shape = p_Mode == Mode::Normal ? repeatedShape(atom.shape, min, max) : Shape();
        if (min == 0) {
            dropLookaheads(mark);
            atom.required.clear();
            atom.literals.clear();
        }
        return atom;
    }

    // The copies a count makes, joined as QRegExp joins them: the optional ones first, each
    // to all that follow it, then the mandatory ones, then the item itself.
    [[gnu::noinline]] Shape repeatedShape(const Shape &p_Item, int p_Min, int p_Max)
    {
        Shape item = p_Item;
        if (p_Max == InfiniteRepeat) {
            const double pairs = item.right * item.left;
            addWork(item.right * item.degree + pairs, pairs);
            item.degree += item.left;
        } else if (p_Max == 0) {
            item = Shape();
        }
        if (p_Min == 0) {
            item.nullable = true;
            item.anchors = 0;
        }
        const int mandatory = p_Min == 0 ? 0 : p_Min - 1;
        const int optional = p_Max == InfiniteRepeat ? 0 : std::max(0, p_Max - (mandatory + 1));
        Shape chain;
        for (int i = 0; i < optional + mandatory; ++i) {
            chain = concatenated(p_Item, chain);
            if (i < optional) {
                chain.nullable = true;
                chain.anchors = 0;
            }
        }
        return concatenated(chain, item);
    }

    Piece parseAtom(Mode p_Mode)
    {
        if (p_Mode == Mode::Normal &&
            (token().kind == Token::Char || token().kind == Token::CharClass))
            noteItem();
        Piece out = atom(p_Mode);
        if (!stopped())
            advance();
        return out;
    }

    [[gnu::noinline]] void noteItem()
    {
        m_Items.insert(m_Tokens.pattern().mid(token().start, m_Tokens.position() - token().start));
    }

    // Each case returns its piece directly: this lies on the path of every nested group, and
    // a piece held twice here would cost the stack twice per level.
    Piece atom(Mode p_Mode)
    {
        switch (token().kind) {
        case Token::Char:
            return literal(token().value);
        case Token::Dollar:
            return assertion("$", p_Mode);
        case Token::Caret:
            return assertion("^", p_Mode);
        case Token::WordBoundary:
            // Inside a look-ahead QRegExp takes the character before it for a non-word one.
            return assertion(m_Tokens.lookaheadDepth() ? "" : "\\b", p_Mode);
        case Token::NonWordBoundary:
            return assertion(m_Tokens.lookaheadDepth() ? "" : "\\B", p_Mode);
        case Token::PositiveLookahead:
        case Token::NegativeLookahead:
            return parseLookahead(p_Mode);
        case Token::LeftParen:
        case Token::NonCapturingParen:
            return parseGroup(p_Mode);
        case Token::CharClass:
            addWork(1);
            return characterItem(token().set);
        case Token::BackReference:
            return backReference(token().value, p_Mode);
        default: // a quantifier with nothing to repeat
            fail(ErrorRepetition);
            return Piece();
        }
    }

    // The body of a look-ahead is an expression of QRegExp's own, read up to its closing
    // parenthesis, with limits and group numbers of its own.
    [[gnu::noinline]] Piece parseLookahead(Mode p_Mode)
    {
        const bool negative = token().kind == Token::NegativeLookahead;
        m_Exact = false;
        const size_t mark = m_Lookaheads.size();
        const int outerLookaheads = std::exchange(m_EngineLookaheads, 0);
        const int outerBackReferences = std::exchange(m_EngineBackReferences, 0);
        m_Tokens.enterLookahead();
        ++m_Depth;
        advance();
        Piece body;
        if (!stopped())
            body = parseExpression(p_Mode);
        --m_Depth;
        m_Tokens.leaveLookahead();
        m_EngineLookaheads = outerLookaheads;
        m_EngineBackReferences = outerBackReferences;
        if (stopped())
            return Piece();
        if (p_Mode == Mode::Normal && ++m_EngineLookaheads > MaxLookaheads) {
            fail(ErrorLimit);
            return Piece();
        }
        if (token().kind != Token::RightParen) {
            fail(ErrorLookahead);
            return Piece();
        }
        if (negative || p_Mode == Mode::Copy)
            dropLookaheads(mark);
        else
            m_Lookaheads.push_back(filterOf(body));
        Piece out;
        out.isRun = false;
        out.expression = "(?:)";
        out.shape.anchors = 1;
        return out;
    }

    Piece parseGroup(Mode p_Mode)
    {
        const bool capturing = token().kind == Token::LeftParen;
        const int number =
            capturing && p_Mode == Mode::Normal && m_Tokens.lookaheadDepth() == 0 ? ++m_Groups : 0;
        advance();
        const int start = token().start;
        if (stopped())
            return Piece();
        Piece body = parseExpression(p_Mode);
        if (stopped())
            return Piece();
        if (token().kind != Token::RightParen) {
            fail(ErrorEnd);
            return Piece();
        }
        if (number)
            m_GroupBodies[number] = {start, token().start};
        body.isRun = false;
        body.run.clear();
        body.expression.insert(0, "(?:");
        body.expression += ')';
        return body;
    }

    [[gnu::noinline]] Piece assertion(const char *p_Expression, Mode p_Mode)
    {
        Piece out;
        out.isRun = false;
        out.shape.anchors = 1;
        if (p_Mode == Mode::Normal)
            out.expression = p_Expression;
        return out;
    }

    // QRegExp compares a back-reference letter by letter without regard to case, and lets one
    // whose group has not matched (or does not exist) match the empty text.
    [[gnu::noinline]] Piece backReference(int p_Number, Mode p_Mode)
    {
        m_Exact = false;
        Piece out;
        out.isRun = false;
        out.shape = {1, 1, 0, true, 1};
        addWork(1);
        if (p_Mode == Mode::Normal) {
            if (p_Number == 0) {
                // A number that wraps around to 0 in QRegExp's 16 bits names no group at all
                // and makes its matcher read outside its tables.
                refuse(QStringLiteral("back-reference to group 0"));
                return out;
            }
            m_EngineBackReferences = std::max(m_EngineBackReferences, p_Number);
            if (m_EngineBackReferences > MaxBackReferences) {
                fail(ErrorLimit);
                return out;
            }
        }
        const auto body = m_GroupBodies.find(p_Number);
        if (p_Mode == Mode::Copy || m_Tokens.lookaheadDepth() > 0 || body == m_GroupBodies.end()) {
            out.expression = "(?s:.*)"; // inside its own group, or ahead of it: anything
            return out;
        }
        out.expression = "(?:" + copyOf(p_Number, body->second) + ")?";
        return out;
    }

    // The group's body read again as a copy, once per group however often it is referred to.
    const std::string &copyOf(int p_Number, std::pair<int, int> p_Body)
    {
        const auto known = m_Copies.find(p_Number);
        if (known != m_Copies.end())
            return known->second;
        const int resumePos = m_Tokens.position();
        const Token resumeToken = token();
        const Cost cost = m_CostModel.cost();
        const bool exact = m_Exact;
        const size_t lookaheads = m_Lookaheads.size();
        m_Tokens.seek(p_Body.first);
        advance();
        std::string copy = parseExpression(Mode::Copy).expression;
        if (m_CopyTooDeep || token().start != p_Body.second || copy.size() > MaxCopySize)
            copy = "(?s:.*)";
        if (m_CopyTooDeep) {
            m_Tokens.resume(); // the group itself was read without an error
            m_CopyTooDeep = false;
        }
        m_Tokens.seek(resumePos, resumeToken);
        m_Exact = exact;
        m_CostModel.setCost(cost);
        dropLookaheads(lookaheads);
        return m_Copies.emplace(p_Number, copy).first->second;
    }

    [[gnu::noinline]] Piece literal(int p_Char)
    {
        CharSet set;
        if (p_Char < 128) {
            set.set(RegExpTranslator::lowerAscii(p_Char));
            set.set(upperAscii(p_Char));
        } else {
            m_Exact = false;
            set = asciiRelatives(QChar(p_Char));
        }
        addWork(1);
        return characterItem(set);
    }

    // The text is lower-cased, so each set is too; that keeps QRegExp's answer exactly only
    // when the set holds both cases of each letter or neither.
    [[gnu::noinline]] Piece characterItem(const CharSet &p_Set)
    {
        if (!isCaseClosed(p_Set))
            m_Exact = false;
        Piece out;
        const CharSet lower = lowered(p_Set);
        out.expression = Re2Text::classExpression(lower);
        out.required.push_back(lower);
        out.minLength = 1;
        out.run.push_back(lower);
        out.shape = {1, 1, 0, false, 0};
        return out;
    }

    PatternTokenizer m_Tokens;
    CompileCost m_CostModel;
    bool m_CopyTooDeep = false;
    bool m_Exact = true;
    int m_Depth = 0;
    int m_Groups = 0;
    int m_EngineLookaheads = 0;     // in the expression being read, copies included
    int m_EngineBackReferences = 0; // the highest number it refers to
    std::map<int, std::pair<int, int>> m_GroupBodies; // closed groups: where their bodies lie
    std::map<int, std::string> m_Copies;
    std::set<QString> m_Items;
    std::vector<Filter> m_Lookaheads;
    std::string m_ExactAlternatives;
};

} // namespace

RegExpTranslator::Translation RegExpTranslator::translate(const QString &p_Pattern)
{
    return Reader(p_Pattern).read();
}

// Measured against QRegExp's own compile (bench_qregexpcost): a million transitions of nested
// counts take it about a second and 200 MB, counted back-references about 0.6 s; twenty
// million steps of optional items about 1.2 s.
bool RegExpTranslator::affordable(const Cost &p_Cost)
{
    return p_Cost.work <= 2e7 && p_Cost.transitions <= 1e6 && p_Cost.anchorTerms <= 1e5;
}

RegExpTranslator::CharSet RegExpTranslator::asciiMatches(const QString &p_Item)
{
    const QRegExp item(p_Item, Qt::CaseInsensitive, QRegExp::RegExp);
    CharSet out;
    for (int c = 0; c < 128; ++c)
        if (item.indexIn(QString(QChar(c))) != -1)
            out.set(c);
    return out;
}
