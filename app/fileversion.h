#ifndef FILEVERSION_H
#define FILEVERSION_H

#include <QString>

// Reads the file version of an executable into p_Version[0..3] (major, minor, build, revision).
// Returns false, leaving p_Version as it was, when the file carries no readable version.
// Windows executables are read through the system's version interface; elsewhere the same
// fixed version record is looked up in the file itself, in a PE file's version resource or in
// an ELF file's own version section.
bool readFileVersion(const wchar_t *p_Path, int *p_Version);

// The file version of p_Path as "a.b.c.d", or an empty string when it cannot be read.
QString fileVersionText(const QString &p_Path);

#endif // FILEVERSION_H
