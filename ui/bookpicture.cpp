#include "bookpicture.h"

#include <QFile>
#include <QImage>
#include <QResource>

#include <cstring>

namespace {

// X11's largest window, and far beyond any screen.
constexpr qreal largestWidth = 32767;

// A prepared file: this mark, the width and the height, then the premultiplied ARGB32 pixels row
// by row, all in the byte order of the machine that made it, which the mark shows.
constexpr char preparedMark[4] = {'L', 'B', 'P', '1'};
constexpr quint32 byteOrderMark = 0x01020304;
constexpr int preparedHeader = 16;

quint32 wordAt(const uchar *p_Bytes)
{
    quint32 word;
    std::memcpy(&word, p_Bytes, sizeof word);
    return word;
}

// The file name with p_Suffix before its extension.
QString withSuffix(const QString &p_Path, const QString &p_Suffix)
{
    const int dot = p_Path.lastIndexOf(QLatin1Char('.'));
    const int slash = p_Path.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash)
        return p_Path + p_Suffix;
    return p_Path.left(dot) + p_Suffix + p_Path.mid(dot);
}

// The name of the file drawn at twice the resolution: "book.png" gives "book@2x.png", as Qt's
// own icon lookup spells it.
QString doubleResolutionPath(const QString &p_Path)
{
    return withSuffix(p_Path, QStringLiteral("@2x"));
}

// Converted where it was decoded: a converted copy of the larger drawing would take another
// 12 MB for a moment.
QImage premultipliedDrawing(const QString &p_Path)
{
    QImage drawing(p_Path);
    return std::move(drawing).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

BookPicture::BookPicture(const QString &p_Path) : m_Path(p_Path) {}

QString BookPicture::preparedPath(const QString &p_Path, int p_Width, int p_Ratio)
{
    const QString named =
        withSuffix(p_Path, QStringLiteral("-%1").arg(p_Width) +
                               (p_Ratio == 1 ? QString() : QStringLiteral("@%1x").arg(p_Ratio)));
    const int dot = named.lastIndexOf(QLatin1Char('.'));
    return (dot > named.lastIndexOf(QLatin1Char('/')) ? named.left(dot) : named) +
           QStringLiteral(".pixels");
}

QByteArray BookPicture::preparedBytes(const QImage &p_Picture)
{
    const QImage pixels = p_Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 header[3] = {quint32(pixels.width()), quint32(pixels.height()), byteOrderMark};
    QByteArray bytes(preparedMark, sizeof preparedMark);
    bytes.append(reinterpret_cast<const char *>(header), sizeof header);
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4);
    return bytes;
}

// The program's resources last as long as it runs, so an image may use their bytes as they lie,
// where they are stored uncompressed and aligned for whole pixels.
QImage BookPicture::readPrepared(const QString &p_Path)
{
    QResource resource(p_Path);
    QByteArray read;
    const uchar *bytes = nullptr;
    qint64 size = 0;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        bytes = resource.data();
        size = resource.size();
    } else {
        QFile file(p_Path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        read = file.readAll();
        bytes = reinterpret_cast<const uchar *>(read.constData());
        size = read.size();
    }
    if (!bytes || size < preparedHeader ||
        std::memcmp(bytes, preparedMark, sizeof preparedMark) != 0 ||
        wordAt(bytes + 12) != byteOrderMark)
        return QImage();
    const quint32 width = wordAt(bytes + 4);
    const quint32 height = wordAt(bytes + 8);
    if (width < 1 || height < 1 || width > largestWidth || height > largestWidth ||
        size != preparedHeader + qint64(width) * height * 4)
        return QImage();
    const uchar *pixels = bytes + preparedHeader;
    const QImage picture(pixels, int(width), int(height), int(width) * 4,
                         QImage::Format_ARGB32_Premultiplied);
    if (!read.isNull() || quintptr(pixels) % alignof(quint32) != 0)
        return picture.copy();
    return picture;
}

// Premultiplied, as a pixmap holds it and as smooth scaling works.
QImage BookPicture::scaledDrawing(const QImage &p_Drawing, int p_PixelWidth)
{
    return p_Drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaledToWidth(p_PixelWidth, Qt::SmoothTransformation);
}

// Above one device pixel per pixel the larger drawing is scaled down, which stays sharp where
// scaling the smaller one up would blur; a missing larger file falls back to the smaller.
const QImage &BookPicture::source(qreal p_Ratio)
{
    if (p_Ratio > 1) {
        if (!m_DoubleRead) {
            m_Double = premultipliedDrawing(doubleResolutionPath(m_Path));
            m_DoubleRead = true;
        }
        if (!m_Double.isNull())
            return m_Double;
    }
    if (!m_SingleRead) {
        m_Single = premultipliedDrawing(m_Path);
        m_SingleRead = true;
    }
    return m_Single;
}

// Nothing is decoded or scaled. A file of another width than asked for is not used.
QPixmap BookPicture::prepared(int p_Width, qreal p_Ratio) const
{
    const int ratio = qRound(p_Ratio);
    if (ratio < 1 || !qFuzzyCompare(p_Ratio, qreal(ratio)))
        return QPixmap();
    const QString path = preparedPath(m_Path, p_Width, ratio);
    if (!QFile::exists(path))
        return QPixmap();
    QImage picture = readPrepared(path);
    if (picture.width() != p_Width * ratio)
        return QPixmap();
    return QPixmap::fromImage(std::move(picture));
}

QPixmap BookPicture::scaledToWidth(int p_Width, qreal p_Ratio)
{
    if (p_Width == m_ScaledWidth && qFuzzyCompare(p_Ratio, m_ScaledRatio))
        return m_Scaled;
    // The window is kept within its screen; a picture wider than any window system's largest
    // window would only exhaust the memory.
    const qreal pixelWidth = p_Width * p_Ratio;
    if (!(pixelWidth >= 1 && pixelWidth <= largestWidth))
        return QPixmap();

    m_Scaled = prepared(p_Width, p_Ratio);
    if (m_Scaled.isNull()) {
        const QImage &drawing = source(p_Ratio);
        if (!drawing.isNull())
            m_Scaled = QPixmap::fromImage(scaledDrawing(drawing, qRound(p_Width * p_Ratio)));
    }
    m_Scaled.setDevicePixelRatio(p_Ratio);
    m_ScaledWidth = p_Width;
    m_ScaledRatio = p_Ratio;
    return m_Scaled;
}

// A mask is laid out in device-independent pixels, so it comes from the picture as laid, brought
// to the window's own width whatever the screen's density. Pixels at least half opaque belong to
// the book; the softened rim outside them would otherwise show as a dark fringe.
QBitmap BookPicture::outline(int p_Width, qreal p_Ratio)
{
    if (p_Width == m_OutlineWidth && qFuzzyCompare(p_Ratio, m_OutlineRatio))
        return m_Outline;

    QImage picture = scaledToWidth(p_Width, p_Ratio).toImage();
    if (picture.width() != p_Width && !picture.isNull())
        picture = picture.scaledToWidth(p_Width, Qt::SmoothTransformation);
    m_Outline = picture.isNull() ? QBitmap() : QBitmap::fromImage(picture.createAlphaMask());
    m_OutlineWidth = p_Width;
    m_OutlineRatio = p_Ratio;
    return m_Outline;
}
