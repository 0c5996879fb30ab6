// Draws captions alone, each as the program's controls draw text: in the given
// family at the given pixel size, in black on white, one picture per caption. Run on
// the program's display and font configuration, it draws the letters exactly as the
// program's font engine does there.
//
// usage: caption_pictures FOLDER FAMILY SIZE:TEXT...    writes FOLDER/1.png, 2.png...
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: caption_pictures FOLDER FAMILY SIZE:TEXT...\n");
        return 2;
    }
    const QString folder = arguments[1];
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const qsizetype colon = arguments[i].indexOf(QLatin1Char(':'));
        QFont font(arguments[2]);
        font.setPixelSize(arguments[i].left(colon).toInt());
        const QString text = arguments[i].mid(colon + 1);
        const QFontMetrics metrics(font);
        // Room all round for ink that reaches past the advance.
        QImage picture(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(),
                       QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(metrics.height(), metrics.height() / 2 + metrics.ascent(), text);
        painter.end();
        if (!picture.save(folder + QStringLiteral("/%1.png").arg(i - 2))) return 1;
    }
    return 0;
}
