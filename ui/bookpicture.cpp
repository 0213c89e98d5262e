#include "bookpicture.h"

#include <QImage>

namespace {

// The name of the file drawn at twice the resolution: "book.png" gives "book@2x.png", as Qt's
// own icon lookup spells it.
QString doubleResolutionPath(const QString &p_Path)
{
    const int dot = p_Path.lastIndexOf(QLatin1Char('.'));
    const int slash = p_Path.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash)
        return p_Path + QLatin1String("@2x");
    return p_Path.left(dot) + QLatin1String("@2x") + p_Path.mid(dot);
}

} // namespace

BookPicture::BookPicture(const QString &p_Path) : m_Path(p_Path) {}

// Above one device pixel per pixel the larger drawing is scaled down, which stays sharp where
// scaling the smaller one up would blur; a missing larger file falls back to the smaller.
const QPixmap &BookPicture::source(qreal p_Ratio)
{
    if (p_Ratio > 1) {
        if (!m_DoubleRead) {
            m_Double.load(doubleResolutionPath(m_Path));
            m_DoubleRead = true;
        }
        if (!m_Double.isNull())
            return m_Double;
    }
    if (!m_SingleRead) {
        m_Single.load(m_Path);
        m_SingleRead = true;
    }
    return m_Single;
}

QPixmap BookPicture::scaledToWidth(int p_Width, qreal p_Ratio)
{
    if (p_Width == m_ScaledWidth && qFuzzyCompare(p_Ratio, m_ScaledRatio))
        return m_Scaled;

    const QPixmap &picture = source(p_Ratio);
    m_Scaled = picture.isNull()
                   ? QPixmap()
                   : picture.scaledToWidth(qRound(p_Width * p_Ratio), Qt::SmoothTransformation);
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
