// The XML layer alone: the input becomes the document inside a well-formed container, so that
// every byte reaches the parser.

#include "fuzzcheck.h"
#include "scripturedocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_Data, size_t p_Size)
{
    const QByteArray document = fuzzBytes(p_Data, p_Size);
    const QByteArray packed = ScriptureDocument::pack(document);
    const QByteArray unpacked = ScriptureDocument::unpack(packed);
    fuzzRequire(unpacked == document, "a packed document does not unpack to itself");
    checkDataFile(packed, unpacked);
    return 0;
}
