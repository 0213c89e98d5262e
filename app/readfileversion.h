#ifndef READFILEVERSION_H
#define READFILEVERSION_H

// Kept free of Qt so that the Windows reader and its probe build with a bare cross compiler.

// Reads the file version of an executable into p_Version[0..3] (major, minor, build, revision).
// Returns false, leaving p_Version as it was, when the file carries no readable version.
// Windows executables are read through the system's version interface; elsewhere the same
// fixed version record is looked up in the file itself, in a PE file's version resource or in
// an ELF file's own version section.
bool readFileVersion(const wchar_t *p_Path, int *p_Version);

#endif // READFILEVERSION_H
