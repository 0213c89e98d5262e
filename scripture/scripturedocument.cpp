#include "scripturedocument.h"

#include "bibleelement.h"

#include <QFile>
#include <QLatin1String>
#include <QStringBuilder>
#include <QXmlStreamReader>

#include <libdeflate.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcLoader, "lumoria.loader", QtCriticalMsg)

namespace {

// Deflate cannot expand data by more than this factor; a prefix beyond it is a lie.
constexpr qint64 MaxDeflateRatio = 1032;
// A whole translation is about 5 MiB of XML; a prefix far beyond that is no scripture.
constexpr qint64 MaxDocumentSize = qint64(64) << 20;
// The XML reader decodes whatever it is given in one piece; fed a slice at a time, it never
// holds more than a slice of decoded text.
constexpr int FeedSlice = 64 * 1024;

quint32 lengthPrefix(const char *p_Packed)
{
    const auto *bytes = reinterpret_cast<const uchar *>(p_Packed);
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

// The container's document, or an empty array with the failing stage and its reason.
QByteArray unpackOrSay(const char *p_Packed, qint64 p_Size, QString *p_Why)
{
    if (p_Size < 4) {
        *p_Why = QStringLiteral("container: shorter than its 4-byte length prefix");
        return QByteArray();
    }
    const qint64 streamSize = p_Size - 4;
    const qint64 expected = lengthPrefix(p_Packed);
    if (expected == 0 || expected > MaxDocumentSize || expected > streamSize * MaxDeflateRatio) {
        *p_Why = QStringLiteral("container: a length prefix of %1 bytes is not possible for a "
                                "stream of %2 bytes")
                     .arg(expected)
                     .arg(streamSize);
        return QByteArray();
    }

    // Without an out-size pointer, libdeflate succeeds only when the stream yields exactly the
    // prefix's length: a shorter or longer stream is refused like a damaged one.
    QByteArray document(int(expected), Qt::Uninitialized);
    libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    if (!decompressor) {
        *p_Why = QStringLiteral("inflate: out of memory");
        return QByteArray();
    }
    const libdeflate_result result = libdeflate_zlib_decompress(
        decompressor, p_Packed + 4, size_t(streamSize), document.data(), size_t(expected), nullptr);
    libdeflate_free_decompressor(decompressor);
    if (result != LIBDEFLATE_SUCCESS) {
        *p_Why = QStringLiteral("inflate: the zlib stream is damaged or does not inflate to the "
                                "%1 bytes its prefix gives")
                     .arg(expected);
        return QByteArray();
    }
    return document;
}

// True for well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF) that
// holds no noncharacter and does not begin with a byte-order mark. Such bytes survive decoding
// and encoding again unchanged, so the XML reader may take them as they are.
bool isPlainUtf8(const char *p_Bytes, qint64 p_Size)
{
    const auto *byte = reinterpret_cast<const uchar *>(p_Bytes);
    const uchar *end = byte + p_Size;
    if (p_Size >= 3 && byte[0] == 0xEF && byte[1] == 0xBB && byte[2] == 0xBF)
        return false;
    while (byte < end) {
        // Scripture is mostly ASCII: skip it eight bytes at a time.
        while (end - byte >= 8) {
            quint64 word;
            std::memcpy(&word, byte, 8);
            if (word & Q_UINT64_C(0x8080808080808080))
                break;
            byte += 8;
        }
        if (byte == end)
            break;
        const uchar lead = *byte;
        if (lead < 0x80) {
            ++byte;
            continue;
        }
        int length = 0;
        uint value = 0;
        uint minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (end - byte < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((byte[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (byte[i] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ||
            (value >= 0xFDD0 && value <= 0xFDEF) || (value & 0xFFFE) == 0xFFFE)
            return false;
        byte += length;
    }
    return true;
}

// A missing attribute reads as an empty string, never a null one: a book without a NAME is still
// a book, and a null name would make readBookFromFile report that nothing was loaded.
QString attribute(const QXmlStreamAttributes &p_Attributes, const char *p_Name)
{
    QString value = p_Attributes.value(QLatin1String(p_Name)).toString();
    if (value.isNull())
        value = QLatin1String("");
    return value;
}

// Builds the elements of one document from the start tags the reader delivers. When the reader
// runs dry, p_More may give it the next slice of input; it returns false when there is none.
// Labels are built with QStringBuilder straight from the attribute's characters: one allocation
// per label instead of three, with the same text.
template <typename More>
bool build(QXmlStreamReader &p_Reader, More p_More, QObject *p_Owner,
           QList<BibleElement *> &p_Books)
{
    BibleElement *book = nullptr;
    BibleElement *chapter = nullptr;
    p_Reader.readNext();
    for (;;) {
        if (p_Reader.atEnd()) {
            if (p_Reader.error() != QXmlStreamReader::PrematureEndOfDocumentError ||
                !p_More(p_Reader))
                break;
            p_Reader.readNext();
            continue;
        }
        if (p_Reader.isStartElement()) {
            const QStringRef name = p_Reader.name();
            if (name == QLatin1String("BOOK")) {
                book = new BibleElement(p_Owner);
                book->setName(attribute(p_Reader.attributes(), "NAME"));
                p_Books.append(book);
            } else if (name == QLatin1String("CHAPTER")) {
                if (book) {
                    const QXmlStreamAttributes attributes = p_Reader.attributes();
                    chapter = new BibleElement(p_Owner);
                    chapter->setName(book->name() % QLatin1Char(' ') %
                                     attributes.value(QLatin1String("NUMBER")));
                    book->elements().append(chapter);
                }
            } else if (name == QLatin1String("VERSE")) {
                if (chapter) {
                    const QXmlStreamAttributes attributes = p_Reader.attributes();
                    auto *verse = new BibleElement(p_Owner);
                    verse->setName(chapter->name() % QLatin1Char(':') %
                                   attributes.value(QLatin1String("NUMBER")));
                    verse->addText(attribute(attributes, "TEXT"));
                    chapter->elements().append(verse);
                }
            }
        }
        p_Reader.readNext();
    }
    return !p_Reader.hasError();
}

QString xmlError(const QXmlStreamReader &p_Reader)
{
    return QStringLiteral("XML: line %1, column %2: %3")
        .arg(p_Reader.lineNumber())
        .arg(p_Reader.columnNumber())
        .arg(p_Reader.errorString());
}

// One line per file: which file, which stage (file, container, inflate, text, XML), and why.
void warn(const QString &p_Path, const QString &p_Why)
{
    qCWarning(lcLoader).noquote() << QStringLiteral("Could not read \"%1\": %2").arg(p_Path, p_Why);
}

} // namespace

namespace ScriptureDocument {

QByteArray pack(const QByteArray &p_Document)
{
    return qCompress(p_Document, 9);
}

QByteArray unpack(const QByteArray &p_Packed)
{
    QString why;
    return unpackOrSay(p_Packed.constData(), p_Packed.size(), &why);
}

QString decode(const QByteArray &p_Document)
{
    return QString(p_Document);
}

QString load(const QString &p_Path)
{
    QFile file(p_Path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return decode(unpack(file.readAll()));
}

bool parse(const QString &p_Text, QObject *p_Owner, QList<BibleElement *> &p_Books)
{
    QXmlStreamReader reader(p_Text);
    return build(
        reader, [](QXmlStreamReader &) { return false; }, p_Owner, p_Books);
}

bool parseDocument(const QByteArray &p_Document, QObject *p_Owner, QList<BibleElement *> &p_Books,
                   QString *p_Error)
{
    const char *bytes = p_Document.constData();
    const char *nul = static_cast<const char *>(std::memchr(bytes, 0, size_t(p_Document.size())));
    const qint64 size = nul ? nul - bytes : p_Document.size();
    const auto noMore = [](QXmlStreamReader &) { return false; };

    // Bytes that decoding would change take the long way, so that both ways read one text.
    if (!isPlainUtf8(bytes, size)) {
        QXmlStreamReader reader(decode(p_Document));
        const bool wellFormed = build(reader, noMore, p_Owner, p_Books);
        if (!wellFormed && p_Error)
            *p_Error = xmlError(reader);
        return wellFormed;
    }

    // A reader made from a string decodes UTF-8 whatever the declaration says, as decode()
    // does; it is then given the bytes themselves, a slice at a time.
    QXmlStreamReader reader{QString()};
    qint64 fed = 0;
    const auto more = [&](QXmlStreamReader &p_Reader) {
        if (fed == size)
            return false;
        const qint64 slice = qMin<qint64>(FeedSlice, size - fed);
        p_Reader.addData(QByteArray::fromRawData(bytes + fed, int(slice)));
        fed += slice;
        return true;
    };
    more(reader);
    const bool wellFormed = build(reader, more, p_Owner, p_Books);
    if (!wellFormed && p_Error)
        *p_Error = xmlError(reader);
    return wellFormed;
}

ReadResult readPacked(const char *p_Packed, qint64 p_Size, QObject *p_Owner,
                      QList<BibleElement *> &p_Books, QString *p_Why)
{
    const QByteArray document = unpackOrSay(p_Packed, p_Size, p_Why);
    if (document.isEmpty())
        return ReadResult::NoText;
    // Decoding drops at most a leading byte-order mark, so four bytes tell whether any text is
    // left before the first NUL.
    if (decode(document.left(4)).isEmpty()) {
        *p_Why = QStringLiteral("text: the document is empty up to its first NUL byte");
        return ReadResult::NoText;
    }
    return parseDocument(document, p_Owner, p_Books, p_Why) ? ReadResult::Complete
                                                            : ReadResult::Malformed;
}

ReadResult read(const QString &p_Path, QObject *p_Owner, QList<BibleElement *> &p_Books,
                PreparedReader p_Prepared)
{
    QFile file(p_Path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(p_Path, QStringLiteral("file: ") + file.errorString());
        return ReadResult::NoText;
    }
    // The program's own data file is mapped straight from the executable; only a file that
    // cannot be mapped is copied.
    QByteArray copy;
    qint64 size = file.size();
    const char *packed = reinterpret_cast<const char *>(file.map(0, size));
    if (!packed) {
        copy = file.readAll();
        packed = copy.constData();
        size = copy.size();
    }
    ReadResult result = ReadResult::NoText;
    QString why;
    if (!p_Prepared || !p_Prepared(packed, size, p_Owner, p_Books, &result, &why))
        result = readPacked(packed, size, p_Owner, p_Books, &why);
    if (result != ReadResult::Complete)
        warn(p_Path, why);
    return result;
}

} // namespace ScriptureDocument
