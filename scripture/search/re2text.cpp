/*
 * Turns character sets and repeat counts into RE2 text, which the pattern reader joins into larger
 * expressions. Nothing is kept between calls. Members are written as hex escapes, so ] or - in a
 * set cannot act as class syntax.
 */
#include "re2text.h"

#include <algorithm>

namespace {

// RE2 refuses larger counts.
constexpr int MaxRepeat = 1000;

std::string byteEscape(int p_Byte)
{
    static const char digits[] = "0123456789abcdef";
    return std::string("\\x{") + digits[p_Byte >> 4] + digits[p_Byte & 15] + '}';
}

} // namespace

namespace Re2Text {

std::string classExpression(const RegExpTranslator::CharSet &p_Set)
{
    if (p_Set.none())
        return "[^\\x00-\\x{ff}]"; // matches nothing
    std::string out = "[";
    for (int c = 0; c < 128; ++c) {
        if (!p_Set[c])
            continue;
        int last = c;
        while (last + 1 < 128 && p_Set[last + 1])
            ++last;
        out += byteEscape(c);
        if (last > c)
            out += '-' + byteEscape(last);
        // Resumes after the run just written: a, b and c give \x{61}-\x{63} once.
        c = last;
    }
    return out + ']';
}

std::string repeated(const std::string &p_Item, int p_Min, int p_Max)
{
    const auto bounds = [](int p_Low, int p_High) {
        if (p_High == Unbounded)
            return '{' + std::to_string(p_Low) + ",}";
        return '{' + std::to_string(p_Low) + ',' + std::to_string(p_High) + '}';
    };
    // Grouped so that the count covers the whole item.
    const std::string item = "(?:" + p_Item + ')';
    if (p_Max == Unbounded ? p_Min <= MaxRepeat : p_Max <= MaxRepeat)
        return item + bounds(p_Min, p_Max);
    if (p_Max == Unbounded)
        return item + bounds(MaxRepeat, MaxRepeat) + item + bounds(p_Min - MaxRepeat, Unbounded);
    // For 500 to 1500 this gives {500,1000} then {0,500}; for 1010 to 1020, {1000,1000} then
    // {10,20}.
    return item + bounds(std::min(p_Min, MaxRepeat), MaxRepeat) + item +
           bounds(std::max(p_Min - MaxRepeat, 0), p_Max - MaxRepeat);
}

} // namespace Re2Text
