// The portable version reader on arbitrary files. libFuzzer hands over a heap copy of exactly
// the input's size, so unlike a mapped file any read past the end is caught.

#include "fileversion.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_Data, size_t p_Size)
{
    const int untouched = -7;
    int version[4] = {untouched, untouched, untouched, untouched};
    const bool found =
        readFileVersionFromBytes(reinterpret_cast<const char *>(p_Data), p_Size, version);
    for (int part : version) {
        if (found)
            fuzzRequire(part >= 0 && part <= 0xFFFF, "a version part is not 16 bits");
        else
            fuzzRequire(part == untouched, "a failed read wrote the version");
    }
    return 0;
}
