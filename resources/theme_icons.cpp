// Makes the icon theme's pictures of the application icon from its one picture,
// the 32×32 window icon: a PNG of each size asked for and a scalable SVG of the
// same pixels.
//
// usage: theme_icons ICON NAME FOLDER SIZE...
//   writes FOLDER/SIZExSIZE/apps/NAME.png for each SIZE and FOLDER/scalable/apps/NAME.svg
// usage: theme_icons --window-icons ICON SOURCE SIZE...
//   writes the C++ source SOURCE with the same pictures of each SIZE as the program's
//   windows give them to an X desktop, but for the sizes the program makes itself by
//   repeating the picture's pixels (resources/window_icon_tables.h)
// usage: theme_icons --pictures SOURCE FUNCTION PICTURE...
//   writes the C++ source SOURCE with each PICTURE's pixels, returned by FUNCTION
//   (resources/pictures.h)

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstring>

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

// The picture at a whole multiple of its size, each pixel a square of that many.
QImage Replicated(const QImage& picture, int scale) {
    QImage image(picture.width() * scale, picture.height() * scale, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y / scale));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) to[x] = from[x / scale];
    }
    return image;
}

// The scale by which the program makes a size from the picture as it writes the
// property, or 0 when the size is compiled in: only a whole multiple whose scaled
// picture is the picture's pixels repeated, exactly, and only at the end of the
// property, so that what is compiled in stays one run of words.
QList<int> ScalesAtRunTime(const QImage& picture, const QList<int>& sizes) {
    QList<int> scales(sizes.size(), 0);
    // The scales need the picture itself compiled in to repeat.
    if (!sizes.contains(picture.width())) return scales;
    for (qsizetype i = sizes.size() - 1; i >= 0; --i) {
        const int size = sizes[i];
        if (picture.width() != picture.height() || size <= picture.width() ||
            size % picture.width() != 0) {
            break;
        }
        const int scale = size / picture.width();
        if (Scaled(picture, size).convertToFormat(QImage::Format_ARGB32) !=
            Replicated(picture, scale)) {
            std::fprintf(stderr, "theme_icons: the window icon of %d is compiled in\n", size);
            break;
        }
        scales[i] = scale;
    }
    return scales;
}

// An image's ARGB words as C++ source, row by row from the top, eight to a line.
void WriteWords(QTextStream& out, const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out << ((x % 8 == 0) ? "\n    " : " ") << "0x"
                << QString::number(line[x], 16).rightJustified(8, QLatin1Char('0')) << "u,";
        }
    }
}

// The pictures as an X window's icon property (_NET_WM_ICON) holds them: for each
// size its width, its height and its pixels row by row as ARGB words, not
// premultiplied. The picture's own size is the picture itself; the sizes the
// program repeats the picture's pixels for are left to it (window_icon_tables.h).
QString WindowIconSource(const QImage& picture, const QList<int>& sizes) {
    const QList<int> scales = ScalesAtRunTime(picture, sizes);
    QString source;
    QTextStream out(&source);
    out << "// Made at build time by theme_icons from the window icon's picture.\n"
        << "#include \"resources/window_icon_tables.h\"\n\n"
        << "namespace resources::window_icon_tables {\nnamespace {\n\n"
        << "constexpr std::uint32_t kCompiled[] = {";
    qsizetype words = 0;
    qsizetype pictureEntry = -1;
    QStringList runTime;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        if (scales[i] != 0) {
            runTime.append(QString::number(scales[i]) + u'u');
            continue;
        }
        const bool isPicture = size == picture.width() && size == picture.height();
        if (isPicture) pictureEntry = words;
        const QImage image =
            (isPicture ? picture : Scaled(picture, size)).convertToFormat(QImage::Format_ARGB32);
        out << "\n    " << size << "u, " << size << "u,";
        WriteWords(out, image);
        words += 2 + qsizetype{size} * size;
    }
    out << "\n};\n\n";
    if (!runTime.isEmpty()) {
        out << "constexpr std::uint32_t kScales[] = {" << runTime.join(u", ") << "};\n\n";
    }
    out << "}  // namespace\n\n"
        << "std::span<const std::uint32_t> Compiled() {\n    return kCompiled;\n}\n\n"
        << "std::size_t PictureEntry() {\n    return " << qMax(pictureEntry, 0) << "u;\n}\n\n"
        << "std::span<const std::uint32_t> ScalesAtRunTime() {\n    return "
        << (runTime.isEmpty() ? "{}" : "kScales") << ";\n}\n\n"
        << "}  // namespace resources::window_icon_tables\n";
    return source;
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

// Every pixel of a picture is opaque or clear, and a clear one is all zero: so its
// ARGB words are the same premultiplied or not, and the program makes its pixmaps
// of them without converting a pixel (resources/pictures.h).
QImage ReadPicture(const char* path) {
    QImage picture = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "theme_icons: cannot read the picture %s\n", path);
        return picture;
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255) {
                std::fprintf(stderr, "theme_icons: %s has a partly clear pixel at %d, %d\n", path,
                             x, y);
                return {};
            }
            if (alpha == 0) line[x] = 0;
        }
    }
    return picture;
}

int WriteWindowIcons(int argc, char* argv[]) {
    const QImage picture = ReadPicture(argv[2]);
    if (picture.isNull()) return 1;
    QList<int> sizes;
    for (int i = 4; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "theme_icons: no size %s\n", argv[i]);
            return 2;
        }
        sizes.append(size);
    }
    const QString path = QString::fromLocal8Bit(argv[3]);
    if (!MakeFolderFor(path) || !Write(path, WindowIconSource(picture, sizes).toUtf8())) {
        std::fprintf(stderr, "theme_icons: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

// Pictures as the program makes its pixmaps of them: ARGB words row by row from the
// top, opaque or clear (ReadPicture), so that it need not read the pictures' XPM at
// run time.
int WritePictures(int argc, char* argv[]) {
    QString source;
    QTextStream out(&source);
    out << "// Made at build time by theme_icons from the pictures' XPM files.\n"
        << "#include \"resources/pictures.h\"\n\n"
        << "namespace resources {\n";
    for (int i = 3; i + 1 < argc; i += 2) {
        const QImage picture = ReadPicture(argv[i + 1]);
        if (picture.isNull()) return 1;
        const QString function = QString::fromLocal8Bit(argv[i]);
        out << "namespace {\n\nconstexpr std::uint32_t k" << function << "[] = {";
        WriteWords(out, picture);
        out << "\n};\n\n}  // namespace\n\n"
            << "Picture " << function << "() {\n    return {" << picture.width() << ", "
            << picture.height() << ", k" << function << "};\n}\n\n";
    }
    out << "}  // namespace resources\n";
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (!MakeFolderFor(path) || !Write(path, source.toUtf8())) {
        std::fprintf(stderr, "theme_icons: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int main(int argc, char* argv[]) {
    if (argc >= 4 && std::strcmp(argv[1], "--window-icons") == 0) {
        return WriteWindowIcons(argc, argv);
    }
    if (argc >= 5 && argc % 2 == 1 && std::strcmp(argv[1], "--pictures") == 0) {
        return WritePictures(argc, argv);
    }
    if (argc < 4) {
        std::fputs(
            "usage: theme_icons ICON NAME FOLDER SIZE...\n"
            "       theme_icons --window-icons ICON SOURCE SIZE...\n"
            "       theme_icons --pictures SOURCE FUNCTION PICTURE...\n",
            stderr);
        return 2;
    }
    const QImage picture = ReadPicture(argv[1]);
    if (picture.isNull()) return 1;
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
