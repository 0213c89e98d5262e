// The XML layer alone: the input becomes the document inside a well-formed container, so that
// every byte reaches the parser.

#include "fuzzcheck.h"
#include "scripturedocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_Data, size_t p_Size)
{
    const QByteArray document = fuzzBytes(p_Data, p_Size);
    const QByteArray unpacked = ScriptureDocument::unpack(ScriptureDocument::pack(document));
    fuzzRequire(unpacked == document, "a packed document does not unpack to itself");
    checkParsedTree(unpacked);
    return 0;
}
