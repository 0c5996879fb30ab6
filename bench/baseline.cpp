// The yardstick for start-up time and memory: a Qt Widgets program that shows one
// empty window, as large as the aquarium's main window, and does nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Baseline");
    window.resize(656, 446);
    window.show();
    return application.exec();
}
