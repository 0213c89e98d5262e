// Prints the file version an executable carries, read the way the program reads its own at
// start-up: for checking a program that was installed or unpacked from a package.

#include "fileversion.h"

#include <QTextStream>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: print_file_version EXECUTABLE\n";
        return 2;
    }
    const QString version = fileVersionText(QString::fromLocal8Bit(argv[1]));
    if (version.isEmpty())
        return 1;
    QTextStream(stdout) << version << '\n';
    return 0;
}
