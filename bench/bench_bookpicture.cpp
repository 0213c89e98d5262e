// Book picture benchmark: laying the picture behind the window, as every resize and every move
// to another screen does, with the window's cached picture against the straightforward way that
// decodes the resource and scales it anew each time. Run at the window's width for screens of
// one and two device pixels to each window pixel, where the window shows the picture the build
// laid at that size. The first lay is timed cold, with Qt's pixmap cache emptied, against the
// straightforward way cold; the straightforward way also runs as it would, and at one device
// pixel its decoding then mostly comes from that cache.

#include "bookpicture.h"
#include "median.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QString path = QStringLiteral("://images/the_book.png");
const int width = 732;

// The median of p_Runs runs of p_Work, which returns the nanoseconds its measured part took.
template <typename Work> double medianMs(int p_Runs, Work p_Work)
{
    std::vector<double> times;
    for (int i = 0; i < p_Runs; ++i)
        times.push_back(p_Work() / 1e6);
    return median(times);
}

template <typename Work> qint64 timed(Work p_Work)
{
    QElapsedTimer timer;
    timer.start();
    p_Work();
    return timer.nsecsElapsed();
}

// What laying the picture cost before it was kept: decode the file for the density, then scale.
QPixmap straightforward(qreal p_Ratio)
{
    const QPixmap picture(p_Ratio > 1 ? QStringLiteral("://images/the_book@2x.png") : path);
    return picture.scaledToWidth(qRound(width * p_Ratio), Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    std::printf("%-8s %14s %14s %14s %14s %14s\n", "density", "first lay (ms)", "again (ms)",
                "outline (ms)", "straight (ms)", "cold (ms)");
    for (const qreal ratio : {1.0, 2.0}) {
        const double first = medianMs(runs, [ratio] {
            QPixmapCache::clear();
            return timed([ratio] { BookPicture(path).scaledToWidth(width, ratio); });
        });
        BookPicture kept(path);
        kept.scaledToWidth(width, ratio);
        const double again =
            medianMs(runs, [&] { return timed([&] { kept.scaledToWidth(width, ratio); }); });
        // The outline is drawn from the picture already laid.
        const double outline = medianMs(runs, [ratio] {
            BookPicture picture(path);
            picture.scaledToWidth(width, ratio);
            return timed([&] { picture.outline(width, ratio); });
        });
        const double baseline =
            medianMs(runs, [ratio] { return timed([ratio] { straightforward(ratio); }); });
        const double coldBaseline = medianMs(runs, [ratio] {
            QPixmapCache::clear();
            return timed([ratio] { straightforward(ratio); });
        });
        std::printf("%-8.1f %14.3f %14.4f %14.3f %14.3f %14.3f\n", ratio, first, again, outline,
                    baseline, coldBaseline);
    }
    return 0;
}
