// A whole data file: container, inflate, decode and parse, and its image.

#include "fuzzcheck.h"
#include "scripturedocument.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_Data, size_t p_Size)
{
    const QByteArray packed = fuzzBytes(p_Data, p_Size);
    const QByteArray document = ScriptureDocument::unpack(packed);
    if (!document.isEmpty()) {
        fuzzRequire(quint32(document.size()) == qFromBigEndian<quint32>(p_Data),
                    "the unpacked length differs from the prefix");
        // What unpack accepts, zlib accepts the same way.
        fuzzRequire(qUncompress(packed) == document, "qUncompress reads another document");
    }
    checkDataFile(packed, document);
    return 0;
}
