// The yardstick for start-up and memory that shows the same picture: the
// aquarium's main window as a plain Qt program would simply draw it (see
// still_aquarium.h), and nothing else: no dialogs, no icon. Frames go to the X
// server the way the aquarium sends them.

#include <QApplication>
#include <QWidget>

#include "bench/still_aquarium.h"

int main(int argc, char* argv[]) {
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    QApplication application(argc, argv);
    QWidget window;
    still_aquarium::StillAquarium water;
    still_aquarium::MakeMainWindow(window, water, QStringLiteral("Same picture"));
    window.show();
    return application.exec();
}
