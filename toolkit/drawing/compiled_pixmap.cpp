#include "toolkit/drawing/compiled_pixmap.h"

#include <QImage>
#include <cstdint>

namespace toolkit {

QPixmap PixmapOf(const resources::Picture& picture) {
    // The image borrows the words it is made on: the pixmap copies them at once. Taken
    // as premultiplied, which they are as well, they are copied as they are, where
    // Qt would premultiply every pixel of a straight image first.
    const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                       picture.Height, picture.Width * static_cast<int>(sizeof(std::uint32_t)),
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

}  // namespace toolkit
