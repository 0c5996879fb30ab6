#include "toolkit/application/window_icon.h"

#include <QImage>
#include <QPixmap>

#include "resources/aquarium.xpm"
#include "resources/window_icons.h"

namespace toolkit {

// Every picture is compiled in: a file name would have Qt look through its icon and
// image plug-ins first, which costs more than the pictures. The larger ones are used
// where they lie, already in the form the window system takes.
QIcon WindowIcon() {
    QIcon icon{QPixmap(aquarium_xpm)};
    for (const resources::WindowIconPicture& picture : resources::WindowIconPictures()) {
        const QImage image(reinterpret_cast<const uchar*>(picture.Pixels), picture.Size,
                           picture.Size, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace toolkit
