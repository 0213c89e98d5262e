#include "preparedpicture.h"

#include <QFile>
#include <QResource>

#include <cstring>

namespace {

// All in the byte order of the machine that made it, which the mark shows.
constexpr char mark[4] = {'L', 'B', 'P', '1'};
constexpr quint32 byteOrderMark = 0x01020304;
constexpr int headerSize = 16;

quint32 wordAt(const uchar *p_Bytes)
{
    quint32 word;
    std::memcpy(&word, p_Bytes, sizeof word);
    return word;
}

} // namespace

namespace PreparedPicture {

QByteArray bytes(const QImage &p_Picture)
{
    const QImage pixels = p_Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 header[3] = {quint32(pixels.width()), quint32(pixels.height()), byteOrderMark};
    QByteArray bytes(mark, sizeof mark);
    bytes.append(reinterpret_cast<const char *>(header), sizeof header);
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4);
    return bytes;
}

// The program's resources last as long as it runs, so an image may use their bytes as they lie,
// where they are stored uncompressed and aligned for whole pixels.
QImage read(const QString &p_Path)
{
    QResource resource(p_Path);
    QByteArray copied;
    const uchar *bytes = nullptr;
    qint64 size = 0;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        bytes = resource.data();
        size = resource.size();
    } else {
        QFile file(p_Path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        copied = file.readAll();
        bytes = reinterpret_cast<const uchar *>(copied.constData());
        size = copied.size();
    }
    if (!bytes || size < headerSize || std::memcmp(bytes, mark, sizeof mark) != 0 ||
        wordAt(bytes + 12) != byteOrderMark)
        return QImage();
    const quint32 width = wordAt(bytes + 4);
    const quint32 height = wordAt(bytes + 8);
    if (width < 1 || height < 1 || width > quint32(largestWidth) ||
        height > quint32(largestWidth) || size != headerSize + qint64(width) * height * 4)
        return QImage();
    const uchar *pixels = bytes + headerSize;
    const QImage picture(pixels, int(width), int(height), int(width) * 4,
                         QImage::Format_ARGB32_Premultiplied);
    if (!copied.isNull() || quintptr(pixels) % alignof(quint32) != 0)
        return picture.copy();
    return picture;
}

} // namespace PreparedPicture
