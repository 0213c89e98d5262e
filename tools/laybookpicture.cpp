// Build-time tool: lays the book picture at a size the window shows it, exactly as the window
// would scale it, as the pixels the window draws, so that the program decodes and scales nothing.
//
//   laybookpicture DRAWING PIXEL_WIDTH OUT.pixels

#include "bookscaling.h"
#include "preparedpicture.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: laybookpicture DRAWING PIXEL_WIDTH OUT.pixels\n");
        return 2;
    }
    const QString drawingPath = QString::fromLocal8Bit(argv[1]);
    const int width = std::atoi(argv[2]);
    const QString outPath = QString::fromLocal8Bit(argv[3]);

    QImage drawing;
    if (!drawing.load(drawingPath) || width < 1 || width > PreparedPicture::largestWidth) {
        std::fprintf(stderr, "laybookpicture: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(outPath);
    const QByteArray prepared = PreparedPicture::bytes(BookScaling::scaledDrawing(drawing, width));
    if (!out.open(QIODevice::WriteOnly) || out.write(prepared) != prepared.size()) {
        std::fprintf(stderr, "laybookpicture: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
