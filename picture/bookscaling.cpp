/*
 * Scales in premultiplied ARGB32, so that hidden colours of transparent pixels don't tint the
 * edges.
 */
#include "bookscaling.h"

namespace BookScaling {

QImage scaledDrawing(const QImage &p_Drawing, int p_PixelWidth)
{
    return p_Drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaledToWidth(p_PixelWidth, Qt::SmoothTransformation);
}

} // namespace BookScaling
