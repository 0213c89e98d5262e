#ifndef BOOKPICTURE_H
#define BOOKPICTURE_H

#include <QBitmap>
#include <QPixmap>
#include <QString>

// The picture of the open book behind the reader window. Each resolution's file is decoded once
// and each scaling is kept until the window's width or pixel density changes, so laying the
// picture in again costs nothing. It also gives the window its outline where the desktop cannot
// show the picture's transparency.
class BookPicture
{
public:
    explicit BookPicture(const QString &p_Path);

    // The picture p_Width device-independent pixels wide for a screen with p_Ratio device pixels
    // to each of them; the same pixmap for as long as neither changes.
    QPixmap scaledToWidth(int p_Width, qreal p_Ratio);

    // The opaque part of the picture laid at p_Width and p_Ratio, in device-independent pixels,
    // as a window mask.
    QBitmap outline(int p_Width, qreal p_Ratio);

private:
    const QPixmap &source(qreal p_Ratio);

    QString m_Path;
    QPixmap m_Single;
    QPixmap m_Double;
    bool m_SingleRead = false;
    bool m_DoubleRead = false;

    QPixmap m_Scaled;
    int m_ScaledWidth = -1;
    qreal m_ScaledRatio = 0;

    QBitmap m_Outline;
    int m_OutlineWidth = -1;
    qreal m_OutlineRatio = 0;
};

#endif // BOOKPICTURE_H
