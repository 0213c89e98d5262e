#include "scriptureimage.h"

#include "bibleelement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QResource>
#include <QtEndian>

#include <cstring>

// Layout, all numbers 32-bit little-endian:
//   header:  magic, SHA-1 of the packed bytes, outcome, warning (offset and length in the pool),
//            number of elements, length of the pool in characters;
//   records: one per element in document order (a book, its chapters, each followed by its
//            verses): depth (0 book, 1 chapter, 2 verse), name and text (offset and length);
//   pool:    every string as UTF-16LE, each starting at an even offset.
// Start-up walks only the records; the texts stay untouched in the program's file until a verse
// is shown or searched. The digest only tells the build's own files apart: images never come
// from outside the program.

namespace {

constexpr char Magic[8] = {'L', 'U', 'M', 'I', 'M', 'G', '\2', '\0'};
constexpr int DigestSize = 20;
constexpr int MaxDepth = 2;
constexpr int HeaderSize = sizeof Magic + DigestSize + 5 * 4;
constexpr int RecordSize = 5 * 4;

QByteArray digest(const char *p_Packed, qint64 p_Size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(p_Packed, int(p_Size));
    return hash.result();
}

void appendNumber(QByteArray &p_To, quint32 p_Value)
{
    const quint32 little = qToLittleEndian(p_Value);
    p_To.append(reinterpret_cast<const char *>(&little), sizeof little);
}

quint32 numberAt(const char *p_At)
{
    return qFromLittleEndian<quint32>(p_At);
}

class Writer
{
public:
    // False for a null string, which the image cannot tell from an empty one.
    bool string(const QString &p_Text, QByteArray &p_To)
    {
        if (p_Text.isNull())
            return false;
        appendNumber(p_To, quint32(m_Pool.size() / 2));
        appendNumber(p_To, quint32(p_Text.size()));
        // Images are made and read on little-endian machines only, so the characters are
        // stored as they are.
        m_Pool.append(reinterpret_cast<const char *>(p_Text.utf16()), 2 * p_Text.size());
        return true;
    }
    bool element(int p_Depth, BibleElement *p_Element);

    QByteArray m_Records;
    QByteArray m_Pool;
    quint32 m_Count = 0;
};

bool Writer::element(int p_Depth, BibleElement *p_Element)
{
    m_Records.append(char(p_Depth));
    m_Records.append(3, '\0');
    ++m_Count;
    if (!string(p_Element->name(), m_Records))
        return false;
    // A verse has its one text; books and chapters have none, and no elements beyond them.
    if (p_Depth == MaxDepth)
        return string(p_Element->text(0), m_Records);
    appendNumber(m_Records, 0);
    appendNumber(m_Records, 0);
    for (BibleElement *child : p_Element->elements()) {
        if (!element(p_Depth + 1, child))
            return false;
    }
    return true;
}

struct Header
{
    ScriptureDocument::ReadResult outcome = ScriptureDocument::ReadResult::NoText;
    quint32 warningAt = 0;
    quint32 warningSize = 0;
    quint32 count = 0;
    quint32 poolUnits = 0;
};

// Where the strings are, and whether the elements may keep pointing at them.
struct Pool
{
    const char *begin = nullptr;
    quint32 units = 0;
    bool borrowed = false;

    bool holds(quint32 p_At, quint32 p_Size) const
    {
        return p_At <= units && p_Size <= units - p_At;
    }
    QString string(quint32 p_At, quint32 p_Size) const
    {
        if (p_Size == 0)
            return QLatin1String("");
        const char *at = begin + 2 * qint64(p_At);
        if (borrowed)
            return QString::fromRawData(reinterpret_cast<const QChar *>(at), int(p_Size));
        QString copy(int(p_Size), Qt::Uninitialized);
        std::memcpy(copy.data(), at, 2 * size_t(p_Size));
        return copy;
    }
};

bool readHeader(const QByteArray &p_Image, const char *p_Packed, qint64 p_Size, Header *p_Header)
{
    if (p_Image.size() < HeaderSize || std::memcmp(p_Image.constData(), Magic, sizeof Magic) != 0)
        return false;
    const char *at = p_Image.constData() + sizeof Magic;
    if (std::memcmp(at, digest(p_Packed, p_Size).constData(), DigestSize) != 0)
        return false;
    at += DigestSize;
    const quint32 outcome = numberAt(at);
    if (outcome > quint32(ScriptureDocument::ReadResult::Complete))
        return false;
    p_Header->outcome = ScriptureDocument::ReadResult(outcome);
    p_Header->warningAt = numberAt(at + 4);
    p_Header->warningSize = numberAt(at + 8);
    p_Header->count = numberAt(at + 12);
    p_Header->poolUnits = numberAt(at + 16);
    return true;
}

// Every record's depth follows its parent's and every string lies in the pool, so that building
// afterwards cannot fail half-way.
bool isWhole(const char *p_Records, const Header &p_Header, const Pool &p_Pool)
{
    if (!p_Pool.holds(p_Header.warningAt, p_Header.warningSize))
        return false;
    int open = 0;
    for (quint32 i = 0; i < p_Header.count; ++i) {
        const char *record = p_Records + qint64(i) * RecordSize;
        const int depth = record[0];
        const quint32 textSize = numberAt(record + 16);
        if (depth < 0 || depth > open || (depth < MaxDepth && textSize != 0) ||
            !p_Pool.holds(numberAt(record + 4), numberAt(record + 8)) ||
            !p_Pool.holds(numberAt(record + 12), textSize))
            return false;
        open = qMin(depth + 1, MaxDepth);
    }
    return true;
}

bool build(const QByteArray &p_Image, bool p_MayBorrow, const char *p_Packed, qint64 p_Size,
           QObject *p_Owner, QList<BibleElement *> &p_Books,
           ScriptureDocument::ReadResult *p_Outcome, QString *p_Warning)
{
    Header header;
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || !readHeader(p_Image, p_Packed, p_Size, &header))
        return false;
    const qint64 recordsSize = qint64(header.count) * RecordSize;
    const qint64 poolSize = p_Image.size() - HeaderSize - recordsSize;
    if (poolSize != 2 * qint64(header.poolUnits))
        return false;
    const char *records = p_Image.constData() + HeaderSize;
    Pool pool;
    pool.begin = records + recordsSize;
    pool.units = quint32(poolSize / 2);
    // QString reads its characters in place only where they are aligned as characters.
    pool.borrowed = p_MayBorrow && quintptr(pool.begin) % alignof(QChar) == 0;
    if (!isWhole(records, header, pool))
        return false;

    BibleElement *parents[MaxDepth + 1] = {};
    for (quint32 i = 0; i < header.count; ++i) {
        const char *record = records + qint64(i) * RecordSize;
        const int depth = record[0];
        auto *element = new BibleElement(p_Owner);
        element->setName(pool.string(numberAt(record + 4), numberAt(record + 8)));
        if (depth == MaxDepth)
            element->addText(pool.string(numberAt(record + 12), numberAt(record + 16)));
        if (depth == 0)
            p_Books.append(element);
        else
            parents[depth - 1]->elements().append(element);
        parents[depth] = element;
    }
    *p_Outcome = header.outcome;
    *p_Warning =
        header.warningSize == 0 ? QString() : pool.string(header.warningAt, header.warningSize);
    return true;
}

} // namespace

namespace ScriptureImage {

QByteArray make(const QByteArray &p_Packed, ScriptureDocument::ReadResult p_Outcome,
                const QString &p_Warning, const QList<BibleElement *> &p_Books)
{
    Writer writer;
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return QByteArray();
    for (BibleElement *book : p_Books) {
        if (!writer.element(0, book))
            return QByteArray();
    }
    QByteArray image(Magic, sizeof Magic);
    image += digest(p_Packed.constData(), p_Packed.size());
    appendNumber(image, quint32(p_Outcome));
    QByteArray warning;
    writer.string(p_Warning.isNull() ? QString(QLatin1String("")) : p_Warning, warning);
    image += warning;
    appendNumber(image, writer.m_Count);
    appendNumber(image, quint32(writer.m_Pool.size() / 2));
    return image + writer.m_Records + writer.m_Pool;
}

bool build(const QByteArray &p_Image, const char *p_Packed, qint64 p_Size, QObject *p_Owner,
           QList<BibleElement *> &p_Books, ScriptureDocument::ReadResult *p_Outcome,
           QString *p_Warning)
{
    return ::build(p_Image, false, p_Packed, p_Size, p_Owner, p_Books, p_Outcome, p_Warning);
}

bool buildFromResources(const char *p_Packed, qint64 p_Size, QObject *p_Owner,
                        QList<BibleElement *> &p_Books, ScriptureDocument::ReadResult *p_Outcome,
                        QString *p_Warning)
{
    const QDir images(QStringLiteral(":/parsed"), QString(), QDir::Name, QDir::Files);
    for (const QString &name : images.entryList()) {
        const QResource resource(images.filePath(name));
        // A resource stored as it is lies in the program for as long as it runs, so the elements
        // may point into it. A compressed one is inflated into a copy they must not outlive.
        const bool stored = resource.compressionAlgorithm() == QResource::NoCompression;
        const QByteArray image =
            stored ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                             int(resource.size()))
                   : resource.uncompressedData();
        if (::build(image, stored, p_Packed, p_Size, p_Owner, p_Books, p_Outcome, p_Warning))
            return true;
    }
    return false;
}

} // namespace ScriptureImage
