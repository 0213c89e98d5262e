#ifndef FILEVERSION_H
#define FILEVERSION_H

#include "readfileversion.h"

#include <QString>
#include <QtGlobal>

#ifndef Q_OS_WIN
// The portable reader behind readFileVersion, on a file's bytes already in memory: p_Size bytes
// at p_Data, none of them read beyond.
bool readFileVersionFromBytes(const char *p_Data, quint64 p_Size, int *p_Version);
#endif

// The file version of p_Path as "a.b.c.d", or an empty string when it cannot be read.
QString fileVersionText(const QString &p_Path);

#endif // FILEVERSION_H
