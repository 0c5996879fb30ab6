#include "toolkit/drawing/compiled_pixmap.h"

#include <QImage>
#include <cstdint>

namespace toolkit {

QPixmap PixmapOf(const resources::Picture& picture) {
    // The image borrows the words it is made on. Taken as premultiplied, which they are
    // as well, they are the pixmap's format already, so the pixmap keeps sharing them
    // where it would premultiply a straight image's every pixel into a copy: the words
    // are compiled in and live as long as the program.
    const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                       picture.Height, picture.Width * static_cast<int>(sizeof(std::uint32_t)),
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

}  // namespace toolkit
