#include "bookpicture.h"

#include "bookscaling.h"
#include "preparedpicture.h"

#include <QFile>
#include <QImage>

namespace {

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
    QImage picture = PreparedPicture::read(path);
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
    if (!(pixelWidth >= 1 && pixelWidth <= PreparedPicture::largestWidth))
        return QPixmap();

    m_Scaled = prepared(p_Width, p_Ratio);
    if (m_Scaled.isNull()) {
        const QImage &drawing = source(p_Ratio);
        if (!drawing.isNull())
            m_Scaled =
                QPixmap::fromImage(BookScaling::scaledDrawing(drawing, qRound(p_Width * p_Ratio)));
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
