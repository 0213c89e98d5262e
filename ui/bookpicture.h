#ifndef BOOKPICTURE_H
#define BOOKPICTURE_H

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QString>

// The picture of the open book behind the reader window. Where the build prepared the picture
// at the width and density asked for, that file is shown as it is; otherwise the drawing for the
// density is decoded once and scaled. Each laid picture is kept until the window's width or pixel
// density changes, so laying it in again costs nothing. It also gives the window its outline
// where the desktop cannot show the picture's transparency.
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

    // The file the build prepares for p_Width at a whole p_Ratio: "book.png" laid 732 wide at
    // twice the density is "book-732@2x.pixels". It holds the pixels as a window draws them, so
    // that showing them decodes nothing; from an uncompressed resource they are not even copied.
    static QString preparedPath(const QString &p_Path, int p_Width, int p_Ratio);

private:
    const QImage &source(qreal p_Ratio);
    QPixmap prepared(int p_Width, qreal p_Ratio) const;

    QString m_Path;
    QImage m_Single;
    QImage m_Double;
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
