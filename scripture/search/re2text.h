#ifndef RE2TEXT_H
#define RE2TEXT_H

#include "regexptranslator.h"

#include <string>

// The RE2 syntax the translation is written in, for Latin-1 text: byte classes and counts.
namespace Re2Text {

// A count without an upper bound.
constexpr int Unbounded = -1;

// A class of exactly the members of p_Set, as escaped bytes.
std::string classExpression(const RegExpTranslator::CharSet &p_Set);
// p_Item repeated from p_Min to p_Max times, split where a count is beyond RE2's limit.
std::string repeated(const std::string &p_Item, int p_Min, int p_Max);

} // namespace Re2Text

#endif // RE2TEXT_H
