#include "scripturedocument.h"

#include "bibleelement.h"

#include <QFile>
#include <QLatin1String>
#include <QXmlStreamReader>

#include <zlib.h>

namespace {

// Deflate cannot expand data by more than this factor; a prefix beyond it is a lie.
constexpr qint64 MaxDeflateRatio = 1032;
// QByteArray cannot hold more than about 2 GiB; stay well below.
constexpr qint64 MaxDocumentSize = qint64(1) << 30;

quint32 lengthPrefix(const QByteArray &p_Packed)
{
    const auto *bytes = reinterpret_cast<const uchar *>(p_Packed.constData());
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

QString attribute(const QXmlStreamAttributes &p_Attributes, const char *p_Name)
{
    return p_Attributes.value(QLatin1String(p_Name)).toString();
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

    QByteArray document(int(expected), Qt::Uninitialized);
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(p_Packed.constData() + 4));
    stream.avail_in = uInt(streamSize);
    stream.next_out = reinterpret_cast<Bytef *>(document.data());
    stream.avail_out = uInt(expected);
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    const int result = inflate(&stream, Z_FINISH);
    const bool complete = result == Z_STREAM_END && stream.total_out == uLong(expected);
    inflateEnd(&stream);
    return complete ? document : QByteArray();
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
                    chapter = new BibleElement(p_Owner);
                    chapter->setName(book->name() + QLatin1Char(' ') +
                                     attribute(reader.attributes(), "NUMBER"));
                    book->elements().append(chapter);
                }
            } else if (name == QLatin1String("VERSE")) {
                if (chapter) {
                    const QXmlStreamAttributes attributes = reader.attributes();
                    auto *verse = new BibleElement(p_Owner);
                    verse->setName(chapter->name() + QLatin1Char(':') +
                                   attribute(attributes, "NUMBER"));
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
