#ifndef BOOKSCALING_H
#define BOOKSCALING_H

#include <QImage>

namespace BookScaling {

// The drawing at p_PixelWidth device pixels, smoothly scaled, keeping its proportions: what the
// build lays and what the window scales at densities the build did not lay.
QImage scaledDrawing(const QImage &p_Drawing, int p_PixelWidth);

} // namespace BookScaling

#endif // BOOKSCALING_H
