#include "scripturedocument.h"

#include "bibleelement.h"

#include <QFile>
#include <QLatin1String>
#include <QStringBuilder>
#include <QXmlStreamReader>

#include <libdeflate.h>

namespace {

// Deflate cannot expand data by more than this factor; a prefix beyond it is a lie.
constexpr qint64 MaxDeflateRatio = 1032;
// A whole translation is about 5 MiB of XML; a prefix far beyond that is no scripture.
constexpr qint64 MaxDocumentSize = qint64(64) << 20;

quint32 lengthPrefix(const QByteArray &p_Packed)
{
    const auto *bytes = reinterpret_cast<const uchar *>(p_Packed.constData());
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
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

} // namespace

namespace ScriptureDocument {

QByteArray pack(const QByteArray &p_Document)
{
    return qCompress(p_Document, 9);
}

QByteArray unpack(const QByteArray &p_Packed)
{
    if (p_Packed.size() < 4)
        return QByteArray();
    const qint64 streamSize = p_Packed.size() - 4;
    const qint64 expected = lengthPrefix(p_Packed);
    if (expected == 0 || expected > MaxDocumentSize || expected > streamSize * MaxDeflateRatio)
        return QByteArray();

    // Without an out-size pointer, libdeflate succeeds only when the stream yields exactly the
    // prefix's length: a shorter or longer stream is refused like a damaged one.
    QByteArray document(int(expected), Qt::Uninitialized);
    libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    if (!decompressor)
        return QByteArray();
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor, p_Packed.constData() + 4, size_t(streamSize),
                                   document.data(), size_t(expected), nullptr);
    libdeflate_free_decompressor(decompressor);
    return result == LIBDEFLATE_SUCCESS ? document : QByteArray();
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

// Labels are built with QStringBuilder straight from the attribute's characters: one allocation
// per label instead of three, with the same text.
bool parse(const QString &p_Text, QObject *p_Owner, QList<BibleElement *> &p_Books)
{
    QXmlStreamReader reader(p_Text);
    BibleElement *book = nullptr;
    BibleElement *chapter = nullptr;
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            if (name == QLatin1String("BOOK")) {
                book = new BibleElement(p_Owner);
                book->setName(attribute(reader.attributes(), "NAME"));
                p_Books.append(book);
            } else if (name == QLatin1String("CHAPTER")) {
                if (book) {
                    const QXmlStreamAttributes attributes = reader.attributes();
                    chapter = new BibleElement(p_Owner);
                    chapter->setName(book->name() % QLatin1Char(' ') %
                                     attributes.value(QLatin1String("NUMBER")));
                    book->elements().append(chapter);
                }
            } else if (name == QLatin1String("VERSE")) {
                if (chapter) {
                    const QXmlStreamAttributes attributes = reader.attributes();
                    auto *verse = new BibleElement(p_Owner);
                    verse->setName(chapter->name() % QLatin1Char(':') %
                                   attributes.value(QLatin1String("NUMBER")));
                    verse->addText(attribute(attributes, "TEXT"));
                    chapter->elements().append(verse);
                }
            }
        }
        reader.readNext();
    }
    return !reader.hasError();
}

} // namespace ScriptureDocument
