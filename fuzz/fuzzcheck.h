#ifndef FUZZCHECK_H
#define FUZZCHECK_H

#include <QByteArray>
#include <QString>

// Ends the run with p_What on stderr when p_Holds is false, so that libFuzzer keeps the input.
void fuzzRequire(bool p_Holds, const char *p_What);

// Parses the unpacked document p_Document into fresh trees, from its decoded text and from its
// bytes, and checks what every tree must be: each element created is reached exactly once from
// the books, at the depth of its kind, and its label extends its parent's; and both ways must
// build the same tree.
void checkParsedTree(const QByteArray &p_Document);

// Reads the data file p_Packed, makes its image and rebuilds the tree from it: the rebuilt tree,
// outcome and warning must be exactly what reading gave.
void checkImage(const QByteArray &p_Packed);

// A deep copy of the fuzzer's input.
QByteArray fuzzBytes(const unsigned char *p_Data, size_t p_Size);

#endif // FUZZCHECK_H
