// Makes the icon theme's pictures of the application icon from its one picture,
// the 32×32 window icon: a PNG of each size asked for and a scalable SVG of the
// same pixels.
//
// usage: theme_icons ICON NAME FOLDER SIZE...
//   writes FOLDER/SIZExSIZE/apps/NAME.png for each SIZE and FOLDER/scalable/apps/NAME.svg

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdio>

namespace {

// The picture is pixel art: each of its pixels becomes a square of the larger
// sizes, with sharp edges. Scaled up by a whole number to 256 first, the smooth
// reduction to each size then averages exactly the area each pixel covers, so the
// sizes that are whole multiples stay sharp and the others blur only where their
// pixels straddle two of the picture's.
QImage Scaled(const QImage& picture, int size) {
    // Averaged premultiplied, a transparent pixel adds no colour to its neighbours.
    const QImage large = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One square per pixel, joined into runs along each row; transparent pixels are
// left out. crispEdges keeps the squares' borders sharp at every scale.
QString Svg(const QImage& picture) {
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width() << "\" height=\""
        << picture.height() << "\" viewBox=\"0 0 " << picture.width() << ' ' << picture.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width();) {
            const QRgb colour = picture.pixel(x, y);
            int end = x + 1;
            while (end < picture.width() && picture.pixel(end, y) == colour) ++end;
            if (qAlpha(colour) != 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << QColor(colour).name(QColor::HexRgb).toUpper()
                    << "\"/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return svg;
}

bool MakeFolderFor(const QString& path) {
    return QDir().mkpath(QFileInfo(path).path());
}

bool Write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: theme_icons ICON NAME FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "theme_icons: cannot read the picture %s\n", argv[1]);
        return 1;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);

    for (int i = 4; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(size).arg(name);
        if (size <= 0 || !MakeFolderFor(path) || !Scaled(picture, size).save(path, "PNG")) {
            std::fprintf(stderr, "theme_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString svgPath = QStringLiteral("%1/scalable/apps/%2.svg").arg(folder, name);
    if (!MakeFolderFor(svgPath) || !Write(svgPath, Svg(picture).toUtf8())) {
        std::fprintf(stderr, "theme_icons: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    return 0;
}
