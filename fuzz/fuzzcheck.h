#ifndef FUZZCHECK_H
#define FUZZCHECK_H

#include <QByteArray>
#include <QString>

// Ends the run with p_What on stderr when p_Holds is false, so that libFuzzer keeps the input.
void fuzzRequire(bool p_Holds, const char *p_What);

// Reads the data file p_Packed, whose unpacked document is p_Document (empty when it does not
// unpack), as the loader does, and parses the decoded text too; checks what every tree must be
// (each element created is reached exactly once from the books, at the depth of its kind, and
// its label extends its parent's), that both ways build the same tree with the same verdict,
// and that the file's image rebuilds exactly that tree, outcome and warning.
void checkDataFile(const QByteArray &p_Packed, const QByteArray &p_Document);

// A deep copy of the fuzzer's input.
QByteArray fuzzBytes(const unsigned char *p_Data, size_t p_Size);

#endif // FUZZCHECK_H
