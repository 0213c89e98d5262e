// Build-time tool: lays the book picture at a size the window shows it, exactly as the window
// would scale it, so that the program decodes the smaller file and scales nothing.
//
//   laybookpicture DRAWING PIXEL_WIDTH OUT.png

#include "bookscaling.h"

#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: laybookpicture DRAWING PIXEL_WIDTH OUT.png\n");
        return 2;
    }
    const QString drawingPath = QString::fromLocal8Bit(argv[1]);
    const int width = std::atoi(argv[2]);
    const QString outPath = QString::fromLocal8Bit(argv[3]);

    QImage drawing;
    if (!drawing.load(drawingPath) || width < 1) {
        std::fprintf(stderr, "laybookpicture: cannot read %s\n", argv[1]);
        return 1;
    }
    QImageWriter writer(outPath, "png");
    // The strongest compression: the smaller file decodes no slower.
    writer.setQuality(0);
    if (!writer.write(BookScaling::scaledDrawing(drawing, width))) {
        std::fprintf(stderr, "laybookpicture: cannot write %s: %s\n", argv[3],
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
