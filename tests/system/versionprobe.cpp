// Prints the file version readFileVersion reads from each file named on the command line, one
// line each: "a.b.c.d", or "false". Built natively with the portable reader and cross-built for
// Windows with the system's reader, so that the two can be compared on the same files.

#include "readfileversion.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void report(const wchar_t *p_Path)
{
    int version[4] = {0, 0, 0, 0};
    if (readFileVersion(p_Path, version))
        std::printf("%d.%d.%d.%d\n", version[0], version[1], version[2], version[3]);
    else
        std::printf("false\n");
}

} // namespace

#ifdef _WIN32

int wmain(int p_Argc, wchar_t **p_Argv)
{
    for (int i = 1; i < p_Argc; ++i)
        report(p_Argv[i]);
    return 0;
}

#else

int main(int p_Argc, char **p_Argv)
{
    std::setlocale(LC_ALL, "");
    for (int i = 1; i < p_Argc; ++i) {
        const size_t length = std::mbstowcs(nullptr, p_Argv[i], 0);
        if (length == size_t(-1))
            return 2;
        std::vector<wchar_t> path(length + 1);
        std::mbstowcs(path.data(), p_Argv[i], length + 1);
        report(path.data());
    }
    return 0;
}

#endif
