#ifndef PREPAREDPICTURE_H
#define PREPAREDPICTURE_H

#include <QByteArray>
#include <QImage>
#include <QString>

// The book picture as the build lays it: a mark, the width and the height, then the
// premultiplied ARGB32 pixels row by row, as a window draws them, so that showing them decodes
// nothing. The build tool writes it and the window reads it.
namespace PreparedPicture {

// X11's largest window, and far beyond any screen: no picture is made or read wider.
constexpr int largestWidth = 32767;

QByteArray bytes(const QImage &p_Picture);
// From an uncompressed resource the pixels are used where they lie, not copied; a damaged or
// foreign file gives a null image.
QImage read(const QString &p_Path);

} // namespace PreparedPicture

#endif // PREPAREDPICTURE_H
